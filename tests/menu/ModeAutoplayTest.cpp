#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "../support/RunCommand.h"

namespace {

// Autoplay plays the picture modes of the sample build through their real
// presenters: one sharpening, one scratch stroke or one shot per task, then
// the answer; every task of the three categories is solved.
TEST(ModeAutoplayTest, SampleBuildPictureModesAreSolved) {
    namespace fs = std::filesystem;
    const std::string data = (fs::temp_directory_path() / ("pq-mode-autoplay-" + std::to_string(::getpid()))).string();
    fs::remove_all(data);
    CommandOutcome run = RunGame("autoplay --data-dir " + data);
    fs::remove_all(data);
    EXPECT_EQ(run.code, 0) << run.output;
    for (const char* line : {"fruit_food: 14 tasks solved (14/14)", "controls: sharpen 14",
                             "animals: 14 tasks solved (14/14)", "controls: scratch 14",
                             "vehicles: 14 tasks solved (14/14)", "controls: shot 14"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

}  // namespace
