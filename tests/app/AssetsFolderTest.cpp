// Which build the game plays when none is named, and the version flag. The
// installed program's side is tests/package/install-test.sh.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/AssetsFolder.h"
#include "app/CommandLine.h"

namespace {

TEST(AssetsFolderTest, AProgramInItsBuildFolderPlaysTheTreesSampleBuild) {
    EXPECT_EQ(app::DefaultAssetsFolder(), PQ_ASSETS_DIR);
    EXPECT_EQ(app::AssetsFolder(""), PQ_ASSETS_DIR);
}

TEST(AssetsFolderTest, TheAskedFolderWins) { EXPECT_EQ(app::AssetsFolder("/srv/quiz"), "/srv/quiz"); }

TEST(AssetsFolderTest, VersionFlagPrintsTheNameAndVersion) {
    app::CommandLine cl = app::CommandLine::Parse({"--version"});
    EXPECT_EQ(cl.command, app::CommandLine::Command::Version);
    EXPECT_TRUE(cl.error.empty());
    EXPECT_TRUE(std::regex_match(app::CommandLine::Version(), std::regex("picture-quiz [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << app::CommandLine::Version();
}

}  // namespace
