/*
 * Replays stored inputs through the fuzz harnesses as ordinary tests, one test per harness. Each
 * test gathers the files of its two folders, seeds first, and hands every file's bytes to the
 * harness. A broken promise aborts the whole process rather than failing one test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/Harnesses.h"

namespace fs = std::filesystem;

namespace {

// The seeds and the inputs that once failed, run through the same harness the
// fuzzer runs, under this build's sanitizers: a fixed crash stays fixed.
class ReplayTest : public ::testing::TestWithParam<fuzz::Harness> {};

std::vector<fs::path> FilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing folder gives an empty list instead of an exception, so a harness needs no
    // regressions folder.
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting makes each replay run in the same order.
    std::sort(files.begin(), files.end());
    return files;
}

TEST_P(ReplayTest, EveryCorpusAndRegressionFileRuns) {
    const fuzz::Harness& harness = GetParam();
    fs::path root = PQ_FUZZ_DIR;
    auto seeds = FilesUnder(root / "corpus" / harness.name);
    EXPECT_FALSE(seeds.empty()) << "no seeds for " << harness.name;
    auto files = seeds;
    auto regressions = FilesUnder(root / "regressions" / harness.name);
    files.insert(files.end(), regressions.begin(), regressions.end());
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        harness.run(bytes.data(), bytes.size());
    }
}

// Harness names become test name suffixes, so they must be unique and hold only characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Harnesses, ReplayTest, ::testing::ValuesIn(fuzz::Harnesses()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
