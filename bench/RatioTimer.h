#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

// Times our code against its baseline in one loop, alternating, so both see the
// same machine state. Reports both means in milliseconds and their ratio; the
// benchmark's own time is ours (it runs with UseManualTime).
template <class Ours, class Baseline>
void MeasureRatio(benchmark::State& state, const std::string& baselineName, Ours ours, Baseline baseline) {
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, baselineSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours();
        auto t1 = Clock::now();
        baseline();
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        baselineSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = oursSeconds / n * 1e3;
    state.counters[baselineName] = baselineSeconds / n * 1e3;
    state.counters["ratio"] = baselineSeconds > 0 ? oursSeconds / baselineSeconds : 0;
}
