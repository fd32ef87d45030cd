// The desktop's cloud save: a folder that receives every save and is looked at
// when the game starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "app/CloudFolder.h"
#include "app/testing/Driver.h"
#include "content/DataManager.h"
#include "content/DataToSave.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/io/Paths.h"
#include "engine/ui/Image.h"
#include "ui/GpSavesButton.h"

namespace {

namespace fs = std::filesystem;

// A cloud copy's text: coins and at most one category record.
std::string Copy(int coins, const std::string& category, int level) {
    content::DataToSave copy;
    copy.coinsCount = coins;
    // An empty category leaves the list of records empty and level unused, so Copy(50, "", 0)
    // holds nothing but its 50 coins.
    if (!category.empty()) copy.levelsInfo.push_back(std::make_shared<content::LevelInfo>(category, level));
    return copy.ToJson();
}

class CloudFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        cloud = engine::Paths::MakeTempFolder("pq-cloud-");
        ASSERT_FALSE(cloud.empty());
    }
    void TearDown() override {
        driver.reset();
        testing_support::RemoveFolder(cloud);
    }

    // Starts the game on the menu fixtures with this cloud folder; "" means none. Anything the
    // game should find in the cloud must be there before this call. The data pointer is not owned
    // and belongs to this run, so it has to be fetched again after each boot. A failed ASSERT
    // leaves only this helper, not the calling test.
    void Boot(const std::string& folder) {
        app::Driver::Options options;
        options.assetsDir = std::string(PQ_FIXTURES_DIR) + "/menu";
        options.cloudDir = folder;
        driver = std::make_unique<app::Driver>(std::move(options));
        ASSERT_TRUE(driver->Booted()) << driver->BootError();
        driver->Frames(3);
        data = content::DataManager::Instance();
        ASSERT_NE(data, nullptr);
    }

    std::string CloudFile() const { return (fs::path(cloud) / "saves.json").string(); }
    std::string CloudText() const {
        std::ostringstream text;
        // A missing file adds nothing to the stream, so the text is then empty.
        text << std::ifstream(CloudFile()).rdbuf();
        return text.str();
    }
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // a following Boot. Binary mode keeps the bytes as given, which the later comparison needs.
    void PutInCloud(const std::string& text) const { std::ofstream(CloudFile(), std::ios::binary) << text; }

    // The copies kept aside in the folder, by name.
    std::vector<std::string> Aside() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(cloud))
            if (entry.path().filename().string().rfind("saves.json.corrupt-", 0) == 0) out.push_back(entry.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string ReadText(const std::string& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }

    bool Logged(engine::Log::Level level, const std::string& part) const { return driver->Logs().Contains(level, part); }

    std::string cloud;
    std::unique_ptr<app::Driver> driver;
    content::DataManager* data = nullptr;
};

TEST_F(CloudFolderTest, EverySaveLeavesThePlainProgressInTheFolder) {
    Boot(cloud);
    data->SaveGameState(std::make_shared<content::LevelInfo>("colors", 3));
    // No frame runs between the save and this check: the copy has to be in the folder when
    // SaveGameState returns.
    ASSERT_TRUE(fs::exists(CloudFile()));
    std::string error;
    auto copy = content::DataToSave::FromJson(CloudText(), &error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(copy->ToJson(), data->saveInstance()->saveData.ToJson());
    for (const auto& entry : fs::directory_iterator(cloud))
        EXPECT_EQ(entry.path().filename(), "saves.json") << "nothing half-written is left";
}

TEST_F(CloudFolderTest, WithoutAFolderNothingIsWrittenAndNoCloudButtonShows) {
    Boot("");
    data->SaveGameState(std::make_shared<content::LevelInfo>("colors", 3));
    // CloudFile() still names the fixture's own temp folder, which this driver was never told
    // about.
    EXPECT_FALSE(fs::exists(CloudFile()));
    EXPECT_EQ(engine::Component::FindObjectOfType<ui::GpSavesButton>(), nullptr);
}

struct StartCase {
    const char* name;
    std::string cloudText;
    bool popup;
    bool error;
    // The folder ends up with the local progress.
    bool overwritten;
    // The copy is moved aside as saves.json.corrupt-<UTC time>.
    bool keptAside = false;
};

class CloudStartTest : public CloudFolderTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CloudStartTest, AtStartADifferingCopyGoesToTheDataObject) {
    const StartCase& c = GetParam();
    PutInCloud(c.cloudText);
    Boot(cloud);
    driver->Frames(2);
    EXPECT_EQ(driver->Find("Canvas/SavePopup") != nullptr, c.popup) << c.name;
    EXPECT_EQ(Logged(engine::Log::Level::Error, "Cloud save not readable"), c.error) << c.name;
    const std::string local = data->saveInstance()->saveData.ToJson();
    const std::vector<std::string> aside = Aside();
    if (c.keptAside) {
        ASSERT_EQ(aside.size(), 1u) << c.name;
        EXPECT_EQ(ReadText(aside[0]), c.cloudText) << c.name;
        data->SaveGameState(std::make_shared<content::LevelInfo>("colors", 3));
        EXPECT_EQ(CloudText(), data->saveInstance()->saveData.ToJson()) << c.name;
        EXPECT_EQ(ReadText(Aside().at(0)), c.cloudText) << c.name << ": the next save leaves the kept copy alone";
    } else if (c.overwritten) {
        EXPECT_TRUE(aside.empty()) << c.name;
        EXPECT_EQ(CloudText(), local) << c.name;
    } else {
        EXPECT_TRUE(aside.empty()) << c.name;
        EXPECT_EQ(CloudText(), c.cloudText) << c.name << ": the folder's copy stays until the next save";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CloudStartTest,
    ::testing::Values(StartCase{"further in the cloud", Copy(50, "colors", 3), true, false, false},
                      StartCase{"covered by the local save", Copy(50, "", 0), false, false, true},
                      StartCase{"not a save", "{\"coinsCount\": \"many\"", false, true, false, true},
                      StartCase{"too big", std::string(app::CloudFolder::maxBytes + 1, ' '), false, true, false, true}));

// What one computer uploads the other reads: the cloud copy has the local save's limit.
TEST_F(CloudFolderTest, ACopyAsLargeAsALocalSaveMayBeIsRead) {
    EXPECT_EQ(app::CloudFolder::maxBytes, engine::FileLimits::save);
    // Over a mebibyte of room between the fields, and a copy further than the local progress.
    std::string copy = Copy(50, "colors", 3);
    copy.insert(1, std::string((1u << 20) + 100, ' '));
    PutInCloud(copy);
    Boot(cloud);
    driver->Frames(2);
    EXPECT_NE(driver->Find("Canvas/SavePopup"), nullptr);
    EXPECT_FALSE(Logged(engine::Log::Level::Error, "Cloud save not readable"));
}

TEST_F(CloudFolderTest, TheCloudButtonStandsStillWhileTheFolderIsThereAndPulsesWhenItIsNot) {
    Boot(cloud);
    auto* button = engine::Component::FindObjectOfType<ui::GpSavesButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(ui::GpSavesButton::authenticated);
    EXPECT_FALSE(button->GetComponent<engine::Animation>()->IsPlaying());
    EXPECT_FLOAT_EQ(button->GetComponent<engine::Image>()->color.a, 1);
    // The first driver must be gone before the second boot: assigning a new one in Boot would
    // construct it while the old one still lives. Button and data pointers from the first run are
    // dead from here on.
    driver.reset();

    // This subfolder is never created, which stands for a drive that is not connected. The game
    // still boots, and saving only logs a warning.
    Boot((fs::path(cloud) / "unplugged").string());
    button = engine::Component::FindObjectOfType<ui::GpSavesButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(ui::GpSavesButton::authenticated);
    EXPECT_TRUE(button->GetComponent<engine::Animation>()->IsPlaying());
    data->SaveGameState(std::make_shared<content::LevelInfo>("colors", 2));
    EXPECT_TRUE(Logged(engine::Log::Level::Warning, "not reachable"));
    EXPECT_FALSE(fs::exists(fs::path(cloud) / "unplugged")) << "a missing folder is not made";
}

TEST_F(CloudFolderTest, ATapOnTheCloudButtonPutsTheLocalProgressThere) {
    Boot(cloud);
    ASSERT_TRUE(driver->Tap("Canvas/GP_button"));
    // The test makes no save of its own; after the tap and one frame the folder must match the
    // local progress.
    driver->Frames(1);
    EXPECT_EQ(CloudText(), data->saveInstance()->saveData.ToJson());
    EXPECT_TRUE(Logged(engine::Log::Level::Plain, "The cloud save is up to date"));
}

}  // namespace
