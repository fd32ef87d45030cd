/*
 * Checks the rewarded-coins button from its text formats up to its behaviour in the hints popup.
 * The first tables feed the parsing and formatting functions directly, with no game booted. The
 * other tests boot a level with a recording network, play its part with Pay and Close, and step
 * time through the driver while they follow the label from offer to wait to countdown and back.
 * Start has to run before network is used, and the preference "endTime" carries a cooldown over to
 * a newly opened popup.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>

#include "../level/LevelFixture.h"
#include "ads/AdManager.h"
#include "ads/AdMob.h"
#include "engine/core/Clock.h"
#include "engine/io/Prefs.h"
#include "engine/platform/AdNetwork.h"

namespace {

using ads::AdManager;
using engine::AdKind;
using namespace std::chrono;

struct SpanCase {
    const char* text;
    long long ms;  // -1: not a span
};

class SpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanTest, ReadsTheCooldownSetting) {
    const auto span = AdManager::ParseSpan(GetParam().text);
    EXPECT_EQ(span ? span->count() : -1, GetParam().ms);
}

// Two parts are hours and minutes, so "00:05" is 5 x 60 x 1000 = 300000 ms. A number before a dot
// is days: "1.02:00:00" is 26 hours, or 93600000 ms. Minutes above 59 and trailing characters make
// the whole text invalid.
INSTANTIATE_TEST_SUITE_P(Texts, SpanTest,
                         ::testing::Values(SpanCase{"00:00:10", 10000}, SpanCase{"01:30:00", 5400000},
                                           SpanCase{"00:05", 300000}, SpanCase{"1.02:00:00", 93600000},
                                           SpanCase{"00:61:00", -1}, SpanCase{"ten seconds", -1},
                                           SpanCase{"00:00:10x", -1}, SpanCase{"", -1}));

struct TimeCase {
    const char* text;
    bool parses;
};

class StoredTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(StoredTimeTest, ReadsTheIsoFormAndTheOldLocaleFormsOnly) {
    EXPECT_EQ(AdManager::ParseTime(GetParam().text).has_value(), GetParam().parses) << GetParam().text;
}

// Only whether a text parses is checked here, not which reading was chosen. 1/31/2026 fits only
// month-first and 31/01/2026 only day-first, while 13/13/2026 fits neither. An hour of 13 together
// with PM is refused, as are 30 February and hour 24.
INSTANTIATE_TEST_SUITE_P(Texts, StoredTimeTest,
                         ::testing::Values(TimeCase{"2026-01-01T00:01:10.250Z", true},
                                           TimeCase{"2026-01-01T00:01:10Z", true},
                                           TimeCase{"2026-02-30T00:01:10Z", false},
                                           TimeCase{"2026-01-01T24:00:00Z", false},
                                           TimeCase{"1/31/2026 3:04:05 PM", true},
                                           TimeCase{"31.01.2026 15:04:05", true},
                                           TimeCase{"31/01/2026 15:04:05", true},
                                           TimeCase{"2026/01/31 15:04:05", true},
                                           TimeCase{"13/13/2026 15:04:05", false},
                                           TimeCase{"1/31/2026 13:04:05 PM", false},
                                           TimeCase{"tomorrow", false}, TimeCase{"", false}));

TEST(StoredTime, IsWrittenAsIsoInUtcAndReadBackExactly) {
    // The small parts test the zero padding: month 3, 5 minutes, 9 seconds and 42 ms must come out
    // as 03, 05, 09 and .042.
    const AdManager::TimePoint t = AdManager::TimePoint{sys_days{2026y / 3 / 7}} + hours(21) + minutes(5) +
                                   seconds(9) + milliseconds(42);
    EXPECT_EQ(AdManager::FormatTime(t), "2026-03-07T21:05:09.042Z");
    EXPECT_EQ(AdManager::ParseTime(AdManager::FormatTime(t)), t);
    // The locale forms are local time: the same wall-clock text, whatever the zone.
    std::time_t when = system_clock::to_time_t(system_clock::time_point(seconds(1767225600)));
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
    // The instant has no fraction, so a form that carries only whole seconds can still give it
    // back exactly.
    EXPECT_EQ(AdManager::ParseTime(text), AdManager::TimePoint{seconds(1767225600)});
}

// The hints popup's rewarded-coins side on the level fixture pack, with a
// recording ad network: the test plays the network's part of each video.
class AdManagerTest : public LevelTest {
protected:
    // The raw pointer is taken before the move, because recorder is empty afterwards.
    void Start(const Settings& tweak = {}) {
        auto recorder = std::make_unique<engine::RecordingAdNetwork>();
        network = recorder.get();
        adNetwork = std::move(recorder);
        Boot(tweak);
        Play("long");
        WaitForBoard();
    }

    // The popup opens on its hints each time, so a test that reopens it has to come through here
    // again. The 0.3 seconds count towards a running cooldown. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void OpenCoinsSide() {
        OpenHints();
        ASSERT_FALSE(driver->IsActive("Canvas/HintPopup/ADcanvas")) << "the popup opens on its hints";
        ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/GetCoins"));
        driver->Seconds(0.3f);
        ASSERT_TRUE(driver->IsActive("Canvas/HintPopup/ADcanvas/AdButton"));
    }

    void ClosePopup() {
        ASSERT_TRUE(driver->Tap("Canvas/HintPopup/ADcanvas/Close"));
        ASSERT_FALSE(driver->IsActive("Canvas/HintPopup"));
    }

    std::string Label() { return driver->TextAt("Canvas/HintPopup/ADcanvas/AdButton/Label").value_or("<none>"); }
    // A button that is not there counts as not offered, so a false result alone does not prove
    // that it is on screen.
    bool Offered() {
        auto* o = driver->Find("Canvas/HintPopup/ADcanvas/AdButton");
        return o && o->GetComponent<engine::Button>()->interactable;
    }
    bool Waiting() { return driver->IsActive("Canvas/HintPopup/ADcanvas/AdButton/noConnection"); }

    // Borrowed: adNetwork owns the recorder. Null until Start has run.
    engine::RecordingAdNetwork* network = nullptr;
};

struct CooldownCase {
    const char* span;
    const char* first;  // the label the frame after the video closed
};

class CooldownTest : public AdManagerTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(CooldownTest, AVideoPaysThenTheButtonCountsDownMinutesAndSeconds) {
    Start([](content::DataManager& d) { d.adsSettings.delayBetweenAds = GetParam().span; });
    OpenCoinsSide();
    EXPECT_EQ(Label(), "+200");
    EXPECT_TRUE(Offered());
    EXPECT_FALSE(Waiting());

    const int start = data->GetCoinsCount();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/ADcanvas/AdButton"));
    // The tap alone puts the button into its wait; the coins come only once the test has played
    // the network's Pay and Close.
    EXPECT_EQ(Label(), "...");
    EXPECT_FALSE(Offered());
    EXPECT_TRUE(Waiting());
    // An amount of 0 leaves the configured reward in force, the 200 that the label offered.
    network->Pay(AdKind::Rewarded, 0);
    network->Close(AdKind::Rewarded);
    driver->Frames(1);
    EXPECT_EQ(data->GetCoinsCount(), start + 200);
    EXPECT_FALSE(Waiting());
    EXPECT_FALSE(Offered());
    EXPECT_EQ(Label(), GetParam().first);
    const std::string stored = engine::Prefs::GetString("endTime", "");
    // Only the shape is matched, as the stored moment depends on the clock.
    EXPECT_TRUE(std::regex_match(stored, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << stored;
}

// A frame after the close a little less than the span is left, so ten seconds already reads 00:09.
// The label has no hours: of 01:30:00 about 1:29:59 remains, and 29:59 is shown.
INSTANTIATE_TEST_SUITE_P(Spans, CooldownTest,
                         ::testing::Values(CooldownCase{"00:00:10", "00:09"}, CooldownCase{"01:30:00", "29:59"}));

TEST_F(AdManagerTest, TheCountdownEndsInTheOfferAgain) {
    Start();
    OpenCoinsSide();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/ADcanvas/AdButton"));
    // Closed without Pay: the cooldown starts all the same.
    network->Close(AdKind::Rewarded);
    // Fractions are cut off in the label: after 5.5 seconds 4.5 are left, shown as 00:04, and
    // after 9.8 the last 0.2 show as 00:00. At 10.3 the cooldown is over and the offer returns.
    driver->Seconds(5.5f);
    EXPECT_EQ(Label(), "00:04");
    driver->Seconds(4.3f);
    EXPECT_EQ(Label(), "00:00");
    driver->Seconds(0.5f);
    EXPECT_EQ(Label(), "+200");
    EXPECT_TRUE(Offered());
}

TEST_F(AdManagerTest, ReopeningResumesTheCooldownAndLeavesAWaitThatGotNoVideo) {
    Start();
    OpenCoinsSide();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/ADcanvas/AdButton"));
    // Has to come before Close, because the close itself asks for the next video, which would
    // otherwise be filled at once.
    network->fillAtOnce = false;  // the next video does not come
    network->Close(AdKind::Rewarded);
    driver->Frames(1);
    ClosePopup();
    driver->Seconds(3);
    OpenCoinsSide();
    // At least 3 + 0.3 of the ten seconds have passed, so a little under 6.7 are left.
    EXPECT_EQ(Label(), "00:06") << "the cooldown went on while the popup was shut";

    // Goes beyond the ten seconds. The offer returns by time alone, even though no video is
    // loaded.
    driver->Seconds(7);
    ASSERT_TRUE(Offered());
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/ADcanvas/AdButton"));
    driver->Seconds(2);
    EXPECT_EQ(Label(), "...") << "no video is loaded, so the button waits";
    EXPECT_TRUE(Waiting());
    // Shutting the popup must end the wait, or the button would still show "..." with nothing on
    // its way.
    ClosePopup();
    OpenCoinsSide();
    EXPECT_EQ(Label(), "+200");
    EXPECT_FALSE(Waiting());
}

// What a stored "endTime" of an earlier run does to a fresh button (a span of ten seconds).
struct StoredCase {
    const char* name;
    int secondsAhead;  // of the run's clock
    int form;          // 0 ISO, 1 month-first with AM/PM, 2 day-first with dots, 3 text that is no time
    bool coolingDown;
};

class StoredEndTest : public AdManagerTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredEndTest, AStoredEndResumesUnlessTheClockWentBackOrItIsNoTime) {
    Start();
    // Cut to whole seconds because the two locale forms cannot store a fraction. The 6 seconds
    // ahead thereby shrink by up to one, which is why the label is matched as a range below and
    // not as one value.
    const auto end = floor<seconds>(engine::Clock::Now()) + seconds(GetParam().secondsAhead);
    // Stays as it is for form 3.
    std::string text = "soon";
    if (GetParam().form == 0) {
        text = AdManager::FormatTime(AdManager::TimePoint{end});
    } else if (GetParam().form < 3) {
        std::time_t when = system_clock::to_time_t(end);
        std::tm local{};
        localtime_r(&when, &local);
        char buffer[64];
        std::strftime(buffer, sizeof buffer, GetParam().form == 1 ? "%m/%d/%Y %I:%M:%S %p" : "%d.%m.%Y %H:%M:%S",
                      &local);
        text = buffer;
    }
    // Written after the boot but before the coins side opens, so the test relies on the button
    // reading the preference when it is made.
    engine::Prefs::SetString("endTime", text);
    OpenCoinsSide();
    if (GetParam().coolingDown) {
        EXPECT_TRUE(std::regex_match(Label(), std::regex("00:0[0-9]"))) << Label() << " for " << text;
        EXPECT_FALSE(Offered());
    } else {
        EXPECT_EQ(Label(), "+200") << text;
        EXPECT_TRUE(Offered());
    }
    EXPECT_EQ(driver->Logs().Contains("The preference \"endTime\" holds \"soon\", not a time"), GetParam().form == 3);
}

// An end 3600 seconds ahead cannot come from a span of ten seconds, so it is taken as a sign of a
// clock set back and ignored. An end 30 seconds ago has simply passed.
INSTANTIATE_TEST_SUITE_P(Stored, StoredEndTest,
                         ::testing::Values(StoredCase{"iso", 6, 0, true}, StoredCase{"us", 6, 1, true},
                                           StoredCase{"dots", 6, 2, true}, StoredCase{"past", -30, 0, false},
                                           StoredCase{"clockSetBack", 3600, 0, false},
                                           StoredCase{"notATime", 6, 3, false}));

TEST_F(AdManagerTest, MakingTheButtonClearsAMultiplyThatNeverHappened) {
    Start();
    // The mark is static and outlives the screen that set it. If it stayed, this button's video
    // would be paid as a multiplied level reward.
    ads::AdManager::doubleCoins = true;
    OpenCoinsSide();
    EXPECT_FALSE(ads::AdManager::doubleCoins);
}

TEST_F(AdManagerTest, ABuildWithoutTheFirstNetworkOffersNoCoinsSide) {
    // The other network's flag is on, to show that it does not bring up the coins side by itself.
    Start([](content::DataManager& d) {
        d.adsSettings.adMob = false;
        d.adsSettings.quorinAds = true;
    });
    OpenHints();
    EXPECT_FALSE(driver->IsActive("Canvas/HintPopup/Panel/GetCoins"));
}

}  // namespace
