/*
 * Splits a range of rows between the calling thread and a few helpers. Run publishes a job under
 * the mutex and raises generation; each helper works on its band unlocked, then counts pending
 * down, and the last one wakes Run. The members hold one job at a time, so Run must not be entered
 * again before it returns.
 */
#include "engine/backend/RowBands.h"

#include <algorithm>

namespace engine {

RowBands& RowBands::Shared() {
    static RowBands bands;
    return bands;
}

RowBands::RowBands() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // An unknown core count of 0 is clamped to no helpers; 8 cores give 3.
    const int helpers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0, 3);
    for (int i = 0; i < helpers; ++i) threads.emplace_back([this, i] { Serve(i + 1); });
#endif
}

RowBands::~RowBands() {
    {
        std::lock_guard lock(mutex);
        quit = true;
    }
    wake.notify_all();
    for (std::thread& t : threads) t.join();
}

void RowBands::Run(int first, int last, const std::function<void(int, int)>& work) {
    const int helpers = static_cast<int>(threads.size());
    if (helpers == 0 || last - first < 2 * (helpers + 1)) {
        work(first, last);
        return;
    }
    const int count = helpers + 1;
    auto band = [&](int k) { return first + (last - first) * k / count; };
    {
        std::lock_guard lock(mutex);
        job = &work;
        jobFirst = first;
        jobLast = last;
        pending = helpers;
        ++generation;
    }
    wake.notify_all();
    work(band(0), band(1));
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return pending == 0; });
    job = nullptr;
}

void RowBands::Serve(int k) {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex);
    for (;;) {
        // Comparing generations makes a helper take a job once, even after a spurious wake-up.
        wake.wait(lock, [&] { return quit || generation != seen; });
        if (quit) return;
        seen = generation;
        const auto* work = job;
        const int count = static_cast<int>(threads.size()) + 1;
        // Same rounding as band() in Run, so bands meet: 10 rows in 4 bands split at 2, 5 and 7.
        const int y0 = jobFirst + (jobLast - jobFirst) * k / count;
        const int y1 = jobFirst + (jobLast - jobFirst) * (k + 1) / count;
        lock.unlock();
        (*work)(y0, y1);
        lock.lock();
        if (--pending == 0) done.notify_one();
    }
}

}  // namespace engine
