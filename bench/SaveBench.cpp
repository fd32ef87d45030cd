#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "content/SaveManager.h"

using namespace content;
namespace fs = std::filesystem;

namespace {

// A player deep into a big build: 200 categories with the hint state a task in
// progress leaves behind.
void Fill(SaveManager& store, const std::string& folder) {
    store.SetCoinsData(123456);
    for (int c = 0; c < 200; ++c) {
        auto info = std::make_shared<LevelInfo>("category_" + std::to_string(c), 1 + c % 40);
        info->lettersOppened = c % 4;
        info->isLettersRemoved = c % 2 == 0;
        info->openedPictures = c % 3;
        if (c % 5 == 0) info->openedPlanks = std::vector<int32_t>{1, 4, 7, 12, 19};
        if (c % 7 == 0) info->maskPath = folder + "/category_" + std::to_string(c) + "mask.png";
        if (c % 6 == 0) info->disclosedAnswers = {"неверный ответ", "wrong answer"};
        info->levelBet = c % 4 == 0 ? 50 : 0;
        store.SetDirectoryState(info);
    }
}

// The minimum a crash-safe replace costs: write, fsync, rename, fsync the folder.
void BareReplace(const std::string& path, const std::string& folder, const std::string& bytes) {
    std::string temp = path + ".bare";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::fsync(fd);
    ::close(fd);
    std::rename(temp.c_str(), path.c_str());
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
}

// A whole save (records to JSON to hex, then the atomic replace) against the
// bare replace of the same bytes, timed in turns; "ratio" is save over bare.
void BM_SaveVsBareReplace(benchmark::State& state) {
    fs::path folder = fs::temp_directory_path() / ("pq-savebench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::string path = (folder / "saves.json").string();
    std::string barePath = (folder / "bare.json").string();
    SaveManager store(path, 0);
    Fill(store, folder.string());
    std::string bytes = SaveManager::Encode(store.saveData);

    using Clock = std::chrono::steady_clock;
    double saveSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!store.Save(path)) state.SkipWithError("the save failed");
        auto middle = Clock::now();
        BareReplace(barePath, folder.string(), bytes);
        auto end = Clock::now();
        saveSeconds += std::chrono::duration<double>(middle - start).count();
        bareSeconds += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["save_ms"] = saveSeconds * 1e3 / double(state.iterations());
    state.counters["bare_ms"] = bareSeconds * 1e3 / double(state.iterations());
    if (bareSeconds > 0) state.counters["ratio"] = saveSeconds / bareSeconds;
    fs::remove_all(folder);
}
BENCHMARK(BM_SaveVsBareReplace)->Unit(benchmark::kMillisecond);

// Records to file text only, without the disk.
void BM_SaveEncode(benchmark::State& state) {
    SaveManager store("/nonexistent/saves.json", 0);
    Fill(store, "/data");
    for (auto _ : state) benchmark::DoNotOptimize(SaveManager::Encode(store.saveData));
}
BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMicrosecond);

}  // namespace
