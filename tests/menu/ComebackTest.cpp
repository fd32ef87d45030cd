#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "../support/TempFolder.h"
#include "MenuFixture.h"
#include "content/DailyGift.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/io/Json.h"
#include "engine/platform/LocalNotifications.h"
#include "level/LevelManager.h"
#include "promo/Dev_NotificationManager.h"
#include "ui/CoinFlight.h"

namespace {

namespace fs = std::filesystem;

// The menu fixture with the daily gift and the player's record turned on.
class ComebackTest : public MenuTest {
protected:
    void SetUp() override {
        pack = fs::temp_directory_path() / ("pq-comeback-" + std::to_string(::getpid()));
        testing_support::RemoveFolder(pack);
        fs::copy(std::string(PQ_FIXTURES_DIR) + "/menu", pack, fs::copy_options::recursive);
        std::ifstream in(pack / "settings.json");
        nlohmann::json settings = nlohmann::json::parse(in);
        settings["dailyGift"] = true;
        settings["playerStats"] = true;
        std::ofstream(pack / "settings.json") << settings.dump();
    }
    void TearDown() override {
        MenuTest::TearDown();
        engine::Clock::Unpin();
        testing_support::RemoveFolder(pack);
    }

    // The game's clock at noon UTC of day (days since 0001-01-01), from now on.
    static void SetDay(int32_t day) {
        using namespace std::chrono;
        constexpr int64_t unixDay = 719162;  // 1970-01-01
        const auto noon = system_clock::time_point(hours(24) * (day - unixDay) + hours(12));
        engine::Clock::Pin(noon - duration_cast<system_clock::duration>(
                                      duration<double>(engine::Time::unscaledTimeAsDouble)));
    }

    // The menu again on day, and the gift it offers (0 for none).
    int32_t MenuOn(int32_t day) {
        SetDay(day);
        ReloadMenu();
        // The menu's promotion schedule may bring its panel up a moment after
        // the menu opens; it is closed as a player would.
        driver->RunUntil([this] { return driver->IsActive("Canvas/MoreGamesPanel"); }, 2);
        if (driver->IsActive("Canvas/MoreGamesPanel")) {
            driver->Key("escape");
            driver->Frames(3);
        }
        if (!driver->IsActive("Canvas/Buttons/DailyGift")) return 0;
        const std::string shown = Text("Canvas/Buttons/DailyGift/Prize/Text");
        return shown.size() > 1 ? std::stoi(shown.substr(1)) : -1;
    }

    // Takes the gift with a press on the middle of its button.
    void Take() {
        TapObject(engine::GameObject::FindByPath("Canvas/Buttons/DailyGift/Take"));
        driver->Frames(3);
    }

    // Boots the pack (which pins the clock to a moment of its own), then opens
    // the menu again on day.
    void BootOn(int32_t day) {
        Boot(pack.string());
        SetDay(day);
        ReloadMenu();
        driver->Frames(3);
    }

    fs::path pack;
    static constexpr int32_t monday = 739620;
};

TEST_F(ComebackTest, TheGiftPaysOncePerDateGrowsWithTheStreakAndSurvivesAClockSetBack) {
    BootOn(monday);
    ASSERT_TRUE(driver->IsActive("Canvas/Buttons/DailyGift")) << "the first menu of the day offers the gift";
    EXPECT_EQ(Text("Canvas/Buttons/DailyGift/Day/Text"), "Day 1 in a row");
    EXPECT_EQ(Text("Canvas/Buttons/DailyGift/Prize/Text"), "+20");
    const int before = data->GetCoinsCount();
    Take();
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/DailyGift"));
    EXPECT_EQ(data->GetCoinsCount(), before + 20);
    EXPECT_EQ(SoundsNamed("coins"), 1);
    // The coins fly into the menu's count, which reaches the balance as they land.
    EXPECT_EQ(Text("Canvas/Buttons/Coins/Text"), std::to_string(before));
    EXPECT_NE(engine::Component::FindObjectOfType<ui::CoinFlight>(), nullptr);
    EXPECT_TRUE(driver->RunUntil([&] { return Text("Canvas/Buttons/Coins/Text") == std::to_string(before + 20); }, 3));
    EXPECT_EQ(engine::Component::FindObjectOfType<ui::CoinFlight>(), nullptr);

    struct Step {
        int32_t day;
        int32_t offered;  // 0: no card
    };
    const Step steps[] = {
        {monday, 0},        // the same date again
        {monday + 1, 30},   // the next day
        {monday - 3, 0},    // the clock set back: nothing to take
        {monday + 1, 0},    // back to today: already taken
        {monday + 2, 40},   // and the streak held
        {monday + 5, 20},   // days missed: one new day, the streak begins again
    };
    int coins = data->GetCoinsCount();
    for (const Step& step : steps) {
        EXPECT_EQ(MenuOn(step.day), step.offered) << "day " << step.day - monday;
        if (step.offered == 0) continue;
        Take();
        coins += step.offered;
        EXPECT_EQ(data->GetCoinsCount(), coins) << "day " << step.day - monday;
    }
    EXPECT_EQ(content::DailyGift::Load().streak, 1);
    EXPECT_EQ(data->Stats()->longestStreak, 3);
    EXPECT_EQ(data->Stats()->coinsEarned, 20 + 30 + 40 + 20);
}

TEST_F(ComebackTest, TheCardStandsInTheCharactersPlaceAndLeavesTheMenuUsable) {
    BootOn(monday);
    ASSERT_TRUE(driver->IsActive("Canvas/Buttons/DailyGift"));
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/MenuMan"));
    // Play works with the gift untaken, and the next menu offers it again.
    TapObject(engine::GameObject::FindByPath("Canvas/Buttons/Play"));
    driver->Frames(2);
    EXPECT_TRUE(driver->IsActive("Canvas/Directories"));
    EXPECT_EQ(data->GetCoinsCount(), 400);
    EXPECT_EQ(MenuOn(monday), 20);
    Take();
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/DailyGift"));
    EXPECT_TRUE(driver->IsActive("Canvas/Buttons/MenuMan"));
}

TEST_F(ComebackTest, LeavingAfterTheGiftRemindsOfTomorrowsWhenItComesFirst) {
    BootOn(monday);
    Take();
    ASSERT_TRUE(promo::Dev_NotificationManager::sooner);
    const int64_t now = engine::LocalNotifications::Now();
    const auto gift = promo::Dev_NotificationManager::sooner(now);
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->fireTime - now, 12 * 3600) << "noon to midnight";
    EXPECT_EQ(gift->text, "Your daily gift is ready");
    // The next day, with its gift not yet taken, the usual reminder stands.
    EXPECT_EQ(MenuOn(monday + 1), 30);
    EXPECT_FALSE(promo::Dev_NotificationManager::sooner(engine::LocalNotifications::Now()));
}

TEST_F(ComebackTest, TheRecordCountsASolvedTaskAndItsPanelShowsIt) {
    BootOn(monday);
    Take();
    OpenBrowser();
    ASSERT_TRUE(driver->Tap("Content/Group First"));
    driver->Frames(1);
    ASSERT_TRUE(driver->Tap("Content/colors"));
    ASSERT_TRUE(driver->RunUntil([&] { return driver->SceneIndex() == 1; }, 2));
    ASSERT_TRUE(driver->RunUntil([] { return !level::LevelManager::isPaused; }, 5));
    SpellAnswer("RED");
    ASSERT_TRUE(driver->RunUntil([&] { return driver->IsActive("Canvas/Main/WinPopup"); }, 5));
    EXPECT_EQ(data->Stats()->SolvedInAll(), 1);
    EXPECT_GT(data->Stats()->secondsPlayed, 0);
    ReloadMenu();
    TapObject(engine::GameObject::FindByPath("Canvas/Buttons/Settings/Stats"));
    driver->Frames(2);
    ASSERT_TRUE(driver->IsActive("Canvas/PlayerStats"));
    auto* rows = engine::GameObject::FindByPath("Canvas/PlayerStats/Card/Rows");
    ASSERT_NE(rows, nullptr);
    engine::GameObject* first = nullptr;
    for (engine::GameObject* row : rows->children())
        if (row->activeSelf()) {
            first = row;
            break;
        }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Find("Label")->GetComponent<engine::Text>()->text, "Tasks solved");
    EXPECT_EQ(first->Find("Value")->GetComponent<engine::Text>()->text, "1");
    driver->Key("escape");
    driver->Frames(2);
    EXPECT_FALSE(driver->IsActive("Canvas/PlayerStats"));
}

}  // namespace

namespace {

// The sample build asks the framework's consent question on a first start,
// where the gift's card would stand: the card waits for the answer.
TEST_F(ComebackTest, TheCardWaitsForTheConsentQuestion) {
    Boot("");
    driver->Frames(3);
    const char* consent = "Canvas/Buttons/DevGdprPanel";
    ASSERT_TRUE(driver->IsActive(consent));
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/DailyGift"));
    EXPECT_TRUE(driver->IsActive("Canvas/Buttons/MenuMan"));
    TapObject(engine::GameObject::FindByPath((std::string(consent) + "/Card/Decline").c_str()));
    driver->Frames(2);
    EXPECT_FALSE(driver->IsActive(consent));
    EXPECT_TRUE(driver->IsActive("Canvas/Buttons/DailyGift"));
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/MenuMan"));
}

}  // namespace
