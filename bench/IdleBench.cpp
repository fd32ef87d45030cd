#include <benchmark/benchmark.h>

#include "engine/io/Json.h"

// Placeholder until the frame loop exists: compact dump of a small record.
static void BM_JsonDump(benchmark::State& state) {
    engine::Json record;
    record["coins"] = 100;
    record["name"] = "flags";
    for (auto _ : state) benchmark::DoNotOptimize(engine::DumpCompact(record));
}
BENCHMARK(BM_JsonDump);
