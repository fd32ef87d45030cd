#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CheckCommand.h"
#include "content/BuildChecker.h"

namespace fs = std::filesystem;

namespace {

std::uintmax_t FolderBytes(const fs::path& folder) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".ttf") total += entry.file_size();
    return total;
}

// The documented step an author runs: the nine-language fixture without its
// fallback faces cannot show its kanji and Devanagari; cut from Debian's Noto
// faces, it can, carrying only the glyphs its texts use.
TEST(SubsetFontsTest, CutsTheFallbackFacesToWhatTheBuildShows) {
    const fs::path build = fs::temp_directory_path() / ("pq-subset-" + std::to_string(::getpid()));
    fs::remove_all(build);
    fs::copy(PQ_FIXTURES_DIR "/languages", build, fs::copy_options::recursive);
    fs::remove_all(build / "fonts");
    auto fontProblems = [&] {
        int n = 0;
        for (const auto& line : content::BuildChecker(build.string(), app::GameCheckOptions(build.string())).Run().problems)
            n += line.find("no face of the font list draws") != std::string::npos;
        return n;
    };
    EXPECT_GT(fontProblems(), 0);
    const std::string command = std::string("PICTURE_QUIZ=") + PQ_BINARY + " " PQ_SOURCE_DIR "/tools/subset-fonts.sh " +
                                build.string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(fontProblems(), 0);
    const fs::path fallback = build / "fonts/fallback";
    EXPECT_TRUE(fs::exists(fallback / "40-NotoSansCJK.ttf"));
    EXPECT_TRUE(fs::exists(fallback / "30-NotoSansDevanagari.ttf"));
    EXPECT_TRUE(fs::exists(fallback / "LICENSE-fonts-noto-cjk.txt"));
    EXPECT_FALSE(fs::exists(fallback / "31-NotoSansThai.ttf")) << "no Thai text, no Thai face";
    // A few dozen kanji and kana, not a 20 MB face.
    EXPECT_LT(FolderBytes(fallback), 300u * 1024);
    fs::remove_all(build);
}

}  // namespace
