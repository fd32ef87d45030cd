#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "../support/TempFolder.h"
#include "engine/platform/LinkOpener.h"

namespace {

namespace fs = std::filesystem;

// A stand-in xdg-open first on the PATH that writes down how many arguments it
// got and the first one, so the test sees exactly what the desktop opener ran.
class DesktopLinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("pq-links-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        record = folder / "record.txt";
        std::ofstream script(folder / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (folder / "partial").string() << "\"\nmv \""
               << (folder / "partial").string() << "\" \"" << record.string() << "\"\n";
        script.close();
        fs::permissions(folder / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", (folder.string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        testing_support::RemoveFolder(folder);
    }

    // What the stand-in wrote, once it has run (it renames its file when done).
    std::string Recorded() {
        for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder, record;
    std::string oldPath;
};

TEST_F(DesktopLinkOpenerTest, TheLinkReachesXdgOpenAsOneArgumentUntouchedByAShell) {
    const std::string link = "https://example.com/?q=1;touch${IFS}" + (folder / "pwned").string() + "&x=$(id)`id`";
    engine::DesktopLinkOpener opener;
    ASSERT_TRUE(opener.Open(link));
    EXPECT_EQ(Recorded(), "1\n" + link + "\n");
    EXPECT_FALSE(fs::exists(folder / "pwned"));
}

TEST_F(DesktopLinkOpenerTest, WithoutXdgOpenTheOpenerSaysSo) {
    setenv("PATH", folder.string().c_str(), 1);
    fs::remove(folder / "xdg-open");
    engine::DesktopLinkOpener opener;
    EXPECT_FALSE(opener.Open("https://example.com"));
}

}  // namespace
