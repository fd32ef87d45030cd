/*
 * Lands file writes one at a time on a background thread, while in a browser each write runs
 * inside the call. Callers put jobs in a queue, the thread takes the front one through
 * AtomicFile::Write, and the outcome comes back in the job itself. One mutex guards the queue, the
 * flags and each waiting job's data.
 */
#include "engine/io/FileWriter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/io/AtomicFile.h"

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
// The queue and its one thread. The thread starts with the first write let
// through and, when the program ends, lands what is still queued before it stops.
class Worker {
public:
    void Hold() {
        std::lock_guard lock(mutex);
        held = true;
    }

    void Release() {
        std::lock_guard lock(mutex);
        held = false;
        if (!queue.empty()) StartLocked();
        wake.notify_all();
    }

    std::shared_ptr<FileWriter::Job> Queue(const std::string& path, std::string data,
                                           const std::shared_ptr<FileWriter::Job>& fresh) {
        std::lock_guard lock(mutex);
        for (const auto& waiting : queue) {
            // A started job has already given up its data, so it can't be replaced. Three quick
            // writes to one path, the first under way, cost two disk writes: the third overwrites
            // the second's data.
            if (waiting->path == path && !waiting->started) {
                waiting->data = std::move(data);
                return waiting;
            }
        }
        fresh->data = std::move(data);
        queue.push_back(fresh);
        if (!held) StartLocked();
        wake.notify_all();
        return fresh;
    }

    // Whoever waits for the files wants them on disk: a hold ends here.
    void Wait(const std::string& folder) {
        // Release takes the mutex itself, so it must run before the lock below.
        Release();
        std::unique_lock lock(mutex);
        idle.wait(lock, [&] {
            for (const auto& job : queue)
                if (job->path.compare(0, folder.size(), folder) == 0) return false;
            return true;
        });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            held = false;
            if (!queue.empty()) StartLocked();
        }
        // Notify and join run outside the lock, since Run needs the mutex to finish the queue.
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

private:
    void StartLocked() {
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || (!held && !queue.empty()); });
            // Empty here means stopping is set, so the thread ends only once the queue is drained.
            if (queue.empty()) return;
            std::shared_ptr<FileWriter::Job> job = queue.front();
            job->started = true;
            std::string data = std::move(job->data);
            // Unlocked during the disk work, so Queue and Hold don't wait for a flush.
            lock.unlock();
            std::string error;
            // Ok() reads an empty error as success, so a failure must carry some text.
            if (!AtomicFile::Write(job->path, data, &error) && error.empty()) error = job->path + ": not written";
            lock.lock();
            job->error = std::move(error);
            // The error is set first: the release store makes it visible to whoever sees Done()
            // true.
            job->done.store(true, std::memory_order_release);
            // The job stays queued until done, which keeps Wait blocked during its write.
            queue.pop_front();
            idle.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::shared_ptr<FileWriter::Job>> queue;
    bool stopping = false;
    bool held = false;
    std::thread thread;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}
#endif

}  // namespace

std::shared_ptr<FileWriter::Job> FileWriter::Write(const std::string& path, std::string data) {
    auto job = std::make_shared<Job>();
    job->path = path;
#ifdef __EMSCRIPTEN__
    job->started = true;
    if (!AtomicFile::Write(path, data, &job->error) && job->error.empty()) job->error = path + ": not written";
    job->done.store(true, std::memory_order_release);
    return job;
#else
    return TheWorker().Queue(path, std::move(data), job);
#endif
}

void FileWriter::Hold() {
#ifndef __EMSCRIPTEN__
    TheWorker().Hold();
#endif
}

void FileWriter::Release() {
#ifndef __EMSCRIPTEN__
    TheWorker().Release();
#endif
}

void FileWriter::Wait(const std::string& folder) {
#ifndef __EMSCRIPTEN__
    TheWorker().Wait(folder);
#else
    (void)folder;
#endif
}

}  // namespace engine
