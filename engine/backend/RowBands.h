#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Rows of a large pass over pixels shared among a few threads: a screen-sized
// blend is bound by memory traffic, which one core cannot keep busy alone, and
// a picture resized for the screen by arithmetic. The caller takes one band
// itself and returns when every band is done; bands are disjoint rows, so the
// threads never touch the same pixels. The browser build without threads does
// every band on the calling thread.
class RowBands {
public:
    static RowBands& Shared();

    // work(y0, y1) over the rows first..last - 1, split in bands.
    void Run(int first, int last, const std::function<void(int, int)>& work);
    // How many bands a large enough pass is split into.
    int Bands() const { return static_cast<int>(threads.size()) + 1; }

private:
    RowBands();
    ~RowBands();
    // Helper k takes band k of every job.
    void Serve(int k);

    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake, done;
    const std::function<void(int, int)>* job = nullptr;
    int jobFirst = 0, jobLast = 0, pending = 0;
    std::uint64_t generation = 0;
    bool quit = false;
};

}  // namespace engine
