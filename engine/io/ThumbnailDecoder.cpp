/*
 * Decodes pictures down to a size that fits, away from the caller where threads exist. Decode and
 * DecodeFile fill a job and pass it to Start, which queues it for a single worker thread or, in
 * the browser build or at-once mode, runs it before returning. The caller keeps the job, checks
 * whether it is done, then asks it for the texture.
 */
#include "engine/io/ThumbnailDecoder.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <span>
#include <thread>

#include "engine/gfx/ImageDecoder.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"

namespace engine {

namespace {

// Reads (when it names a file) and decodes one job; the bytes go as soon as they are decoded.
void Run(ThumbnailDecoder::Job& job) {
    // A failed read leaves its reason in error, and the job still counts as done once this
    // returns.
    if (!job.path.empty() && !AtomicFile::Read(job.path, job.bytes, &job.error, job.maxBytes)) return;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(job.bytes.data()), job.bytes.size());
    if (!ImageDecoder::DecodeToFit(bytes, job.maxWidth, job.maxHeight, job.pixels, job.width, job.height, &job.error) &&
        job.error.empty())
        job.error = "not a picture";
    if (job.keepBytes) return;
    job.bytes.clear();
    // clear alone keeps the capacity, so the memory of the encoded picture would stay with the
    // job.
    job.bytes.shrink_to_fit();
}

#ifndef __EMSCRIPTEN__
// The queue and its one thread, started with the first picture. A job is held
// weakly: one whose owner let it go is never decoded.
class Worker {
public:
    void Queue(const std::shared_ptr<ThumbnailDecoder::Job>& job) {
        std::lock_guard lock(mutex);
        queue.push_back(job);
        // Started under the lock: the new thread blocks at the top of Loop until this call
        // releases it, and two callers cannot both start one.
        if (!thread.joinable()) thread = std::thread([this] { Loop(); });
        wake.notify_all();
    }

    void Wait() {
        std::unique_lock lock(mutex);
        // An empty queue is not enough, as the last job has left it while still being decoded;
        // busy covers that time.
        idle.wait(lock, [this] { return queue.empty() && !busy; });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            // Jobs not yet begun are dropped, while one being decoded runs to its end before the
            // join returns. The lock is released before joining because Loop needs it to see
            // stopping.
            queue.clear();
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

private:
    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            std::shared_ptr<ThumbnailDecoder::Job> job = queue.front().lock();
            queue.pop_front();
            if (!job) continue;
            // Set before the lock is released, so Wait cannot find an empty queue and no work in
            // between.
            busy = true;
            lock.unlock();
            Run(*job);
            // The release store publishes the pixels, size and error written by Run to a thread
            // that sees done through an acquire load.
            job->done.store(true, std::memory_order_release);
            // If the owner has let go meanwhile, the job is destroyed here, outside the lock.
            job.reset();
            lock.lock();
            busy = false;
            if (queue.empty()) idle.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::weak_ptr<ThumbnailDecoder::Job>> queue;
    bool busy = false;
    bool stopping = false;
    std::thread thread;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}
#endif

std::atomic<bool>& AtOnce() {
    static std::atomic<bool> atOnce{false};
    return atOnce;
}

std::shared_ptr<ThumbnailDecoder::Job> Start(std::shared_ptr<ThumbnailDecoder::Job> job) {
#ifndef __EMSCRIPTEN__
    if (!AtOnce().load()) {
        TheWorker().Queue(job);
        return job;
    }
#endif
    Run(*job);
    job->done.store(true, std::memory_order_release);
    return job;
}

}  // namespace

std::shared_ptr<Texture2D> ThumbnailDecoder::Job::Texture() {
    // The texture is built on the calling thread at the first request after success. The pixels
    // are moved into it, so later calls return the same texture.
    if (!texture && Done() && error.empty() && width > 0)
        texture = std::make_shared<Texture2D>(width, height, std::move(pixels));
    return texture;
}

std::shared_ptr<ThumbnailDecoder::Job> ThumbnailDecoder::Decode(std::string bytes, int maxWidth, int maxHeight,
                                                               bool keepBytes) {
    auto job = std::make_shared<Job>();
    // path stays empty, which makes Run skip the read and decode these bytes.
    job->bytes = std::move(bytes);
    job->keepBytes = keepBytes;
    job->maxWidth = maxWidth;
    job->maxHeight = maxHeight;
    return Start(std::move(job));
}

std::shared_ptr<ThumbnailDecoder::Job> ThumbnailDecoder::DecodeFile(std::string path, std::size_t maxBytes,
                                                                   int maxWidth, int maxHeight) {
    auto job = std::make_shared<Job>();
    job->path = std::move(path);
    job->maxBytes = maxBytes;
    job->maxWidth = maxWidth;
    job->maxHeight = maxHeight;
    return Start(std::move(job));
}

void ThumbnailDecoder::DecodeAtOnce(bool on) { AtOnce().store(on); }

void ThumbnailDecoder::Wait() {
#ifndef __EMSCRIPTEN__
    // Without threads there is nothing to wait for, since Start has finished each job before
    // returning it.
    TheWorker().Wait();
#endif
}

}  // namespace engine
