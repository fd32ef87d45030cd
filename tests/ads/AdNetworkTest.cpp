/*
 * Checks the desktop ad network by itself, without the game: its load timing, the cards and the
 * strip it draws, its event log and how seldom it wakes the main loop. A test configures a
 * network, makes an ad, listens to its events, and moves time on by steps or runs the real loop on
 * a made-up clock. What happened is then read from three places: the events heard, the objects
 * under "AdNetwork" and the lines of ads.jsonl in the data folder. A load is answered only as time
 * passes, so each test runs frames between LoadAd and a Show that should succeed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/platform/AdNetwork.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SimulatedInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

namespace {

using engine::Ad;
using engine::AdKind;
using engine::GameObject;

// The desktop ad network on a bare engine with a data folder of its own.
class DesktopAdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Reset();
        engine::UiModule::Install();
        engine::Screen::SetResolution(1080, 1920);
        folder = engine::Paths::MakeTempFolder("pq-ads-");
        engine::Paths::SetPersistentDataPath(folder);
    }
    // The engine is reset before the folder goes, so the data folder is still there while the
    // engine shuts down.
    void TearDown() override {
        engine::Application::Reset();
        testing_support::RemoveFolder(folder);
    }

    // Configures the network before it is made current and initialized. Ownership passes to
    // AdNetwork, so the returned reference holds only while this network stays the current one.
    engine::DesktopAdNetwork& Network(const engine::AdNetworkConfig& config) {
        auto network = std::make_unique<engine::DesktopAdNetwork>();
        network->Configure(config);
        auto* raw = network.get();
        engine::AdNetwork::SetCurrent(std::move(network));
        raw->Initialize("app");
        return *raw;
    }

    static void Seconds(float s) { engine::Application::RunFor(s); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::Step();
    }

    // What each ad reported, in order: "loaded", "failed:<message>", "paid:<amount>", "closed".
    void Watch(Ad& ad) {
        // The handlers write into the fixture through this. std::to_string prints six decimals,
        // which is why a payment of 12.5 is heard as "paid:12.500000".
        ad.OnAdLoaded += [this] { heard.push_back("loaded"); };
        ad.OnAdFailedToLoad += [this](std::string m) { heard.push_back("failed:" + m); };
        ad.OnAdRewarded += [this](double a) { heard.push_back("paid:" + std::to_string(a)); };
        ad.OnAdClosed += [this] { heard.push_back("closed"); };
    }

    // Reads the log afresh at each call. A file that was never written gives an empty list, not an
    // error.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        std::ifstream in(engine::Paths::Join(folder, "ads.jsonl"));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    static std::string TextAt(const std::string& path) {
        GameObject* o = GameObject::FindByPath(path);
        auto* text = o ? o->GetComponentInChildren<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }

    std::string folder;
    std::vector<std::string> heard;
};

TEST_F(DesktopAdNetworkTest, LoadsAnswerAfterTheirLatencyAtTheFillRate) {
    engine::AdNetworkConfig config;
    // At a rate of 0.5 the fills are spread evenly, not drawn by chance: the three loads below
    // give loaded, failed, loaded each time.
    config.fillRate = 0.5;
    config.loadSeconds = 0.5f;
    config.failureMessage = "Sample no fill";
    auto ad = Network(config).CreateInterstitial("unit-1");
    Watch(*ad);
    engine::AdRequest npa;
    npa.AddExtra("npa", "1");

    ad->LoadAd(npa);
    // 0.4 s is short of the 0.5 s latency and the further 0.2 s passes it. Later loads wait 0.6 s
    // so that each is answered before the next is asked for.
    Seconds(0.4f);
    EXPECT_TRUE(heard.empty()) << "answered before its latency";
    Seconds(0.2f);
    ASSERT_EQ(heard, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());
    ad->LoadAd({});
    Seconds(0.6f);
    ad->LoadAd({});
    Seconds(0.6f);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "failed:Sample no fill", "loaded"}));
    // Each answer repeats the consent mark of its own request, so the first pair says true and the
    // later ones false.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           R"({"event":"request","kind":"interstitial","unit":"unit-1","npa":true})",
                           R"({"event":"loaded","kind":"interstitial","unit":"unit-1","npa":true})",
                           R"({"event":"request","kind":"interstitial","unit":"unit-1","npa":false})",
                           R"({"event":"failed","kind":"interstitial","unit":"unit-1","npa":false})",
                           R"({"event":"request","kind":"interstitial","unit":"unit-1","npa":false})",
                           R"({"event":"loaded","kind":"interstitial","unit":"unit-1","npa":false})",
                       }));
}

TEST_F(DesktopAdNetworkTest, TheVideoPaysOnlyWhenWatchedToTheEnd) {
    engine::AdNetworkConfig config;
    config.loadSeconds = 0;
    config.rewardedSeconds = 5;
    config.rewardAmount = 12.5;
    engine::DesktopAdNetwork& network = Network(config);
    auto video = network.RewardedVideo();
    Watch(*video);

    // Closed early: no pay, and the game gets its keys back from the next frame.
    video->LoadAd({}, "video-unit");
    Frames(1);
    video->Show();
    EXPECT_FALSE(video->IsLoaded()) << "a shown video is used up";
    ASSERT_NE(GameObject::FindByPath("AdNetwork/Card/Top/Close"), nullptr) << "the video can be closed at once";
    EXPECT_EQ(TextAt("AdNetwork/Card/Countdown"), "Reward in 5 s");
    Seconds(2.5f);
    // The count rounds up: 2.5 s are left and it reads 3.
    EXPECT_EQ(TextAt("AdNetwork/Card/Countdown"), "Reward in 3 s");
    engine::SimulatedInput::Key("escape");
    EXPECT_EQ(GameObject::FindByPath("AdNetwork/Card"), nullptr);
    // The same key press must not also act in the game, so it stays taken for the rest of this
    // frame and input is given back on the next.
    EXPECT_FALSE(engine::Input::GetKeyDown("escape")) << "the key that closed the video reached the game";
    Frames(1);
    EXPECT_FALSE(engine::Input::IsTaken());

    // Watched to the end: paid once, then closed with its button.
    video->LoadAd({}, "video-unit");
    Frames(1);
    video->Show();
    Seconds(5.1f);
    EXPECT_EQ(TextAt("AdNetwork/Card/Countdown"), "Reward earned \u2713");
    Seconds(1);
    ASSERT_TRUE(engine::SimulatedInput::Tap("AdNetwork/Card/Top/Close"));
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "closed", "loaded", "paid:12.500000", "closed"}));
    const std::vector<std::string> lines = Lines();
    // The first showing writes four lines (request, loaded, show, closed) and the second five,
    // with paid before closed. That puts the first show at index 2, its close at 3 and the payment
    // at 7.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[2], R"({"event":"show","kind":"rewarded","unit":"video-unit","npa":false})");
    EXPECT_EQ(lines[3], R"({"event":"closed","kind":"rewarded","unit":"video-unit","npa":false})");
    EXPECT_EQ(lines[7], R"({"event":"paid","kind":"rewarded","unit":"video-unit","npa":false,"amount":12.5})");
    EXPECT_EQ(network.Shown(AdKind::Rewarded), 2);
}

TEST_F(DesktopAdNetworkTest, TheInterstitialKeepsTheKeysAndClosesOnlyAfterItsWait) {
    engine::AdNetworkConfig config;
    config.loadSeconds = 0;
    config.interstitialCloseSeconds = 3;
    auto ad = Network(config).CreateInterstitial("between-levels");
    Watch(*ad);
    ad->LoadAd({});
    Frames(1);
    ad->Show();
    // The second ask comes while the card is already up and must not count as another show.
    ad->Show();
    Frames(1);
    EXPECT_EQ(TextAt("AdNetwork/Card/Top/CloseHint"), "Close in 3");
    EXPECT_EQ(GameObject::FindByPath("AdNetwork/Card/Top/Close"), nullptr);

    Seconds(1);
    engine::SimulatedInput::Type("ab");
    // The card takes typed text as well as single keys while it is open.
    EXPECT_TRUE(engine::Input::inputString().empty()) << "typing reached the game under the card";
    engine::SimulatedInput::Key("escape");
    // Escape works only once the close button exists, so at this point, with two seconds still to
    // count, the card must stay.
    ASSERT_NE(GameObject::FindByPath("AdNetwork/Card"), nullptr) << "closed before its close was shown";
    EXPECT_EQ(TextAt("AdNetwork/Card/Top/CloseHint"), "Close in 2");

    // Together with the second above this passes the 3 s wait, so the button is there and escape
    // now closes the card.
    Seconds(2.1f);
    ASSERT_NE(GameObject::FindByPath("AdNetwork/Card/Top/Close"), nullptr);
    engine::SimulatedInput::Key("escape");
    Frames(1);
    EXPECT_EQ(GameObject::FindByPath("AdNetwork/Card"), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "closed"}));
    // The four lines are request, loaded, show and closed.
    EXPECT_EQ(Lines().size(), 4u) << "one show for two asks";
}

TEST_F(DesktopAdNetworkTest, TheBannerIsAStripAtItsEdgeThatItsCloseTakesAway) {
    engine::AdNetworkConfig config;
    config.loadSeconds = 0.2f;
    engine::DesktopAdNetwork& network = Network(config);
    auto bottom = network.CreateBanner("strip", 62, false);
    Watch(*bottom);
    // Hidden by a pause before it has loaded, it stays off the screen when it loads.
    bottom->Hide();
    bottom->LoadAd({});
    Frames(1);
    EXPECT_EQ(GameObject::FindByPath("AdNetwork/Banner"), nullptr) << "shown before it loaded";
    Seconds(0.3f);
    EXPECT_TRUE(bottom->IsLoaded());
    EXPECT_EQ(GameObject::FindByPath("AdNetwork/Banner"), nullptr) << "a hidden banner showed";
    bottom->Show();
    Frames(1);
    GameObject* strip = GameObject::FindByPath("AdNetwork/Banner");
    ASSERT_NE(strip, nullptr);
    engine::Rect r = engine::RectTransformUtility::ScreenRect(strip);
    // Screen y grows upwards from the bottom edge: this strip starts at 0, and the top banner
    // further down ends at 1920.
    EXPECT_NEAR(r.y, 0, 0.5f);
    EXPECT_NEAR(r.height, 62, 0.5f);
    EXPECT_NEAR(r.width, 1080, 0.5f);
    EXPECT_NE(TextAt("AdNetwork/Banner/Text").find("Sample ad"), std::string::npos);
    EXPECT_GT(bottom->GetHeightInPixels(), 61.9f);

    bottom->Hide();
    Frames(1);
    EXPECT_EQ(GameObject::FindByPath("AdNetwork/Banner"), nullptr);
    bottom->Show();
    Frames(1);
    ASSERT_TRUE(engine::SimulatedInput::Tap("AdNetwork/Banner/Close"));
    Frames(1);
    EXPECT_EQ(GameObject::FindByPath("AdNetwork/Banner"), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "closed"}));
    // Only the two Show calls that put the strip on the screen count; loading while hidden does
    // not.
    EXPECT_EQ(network.Shown(AdKind::Banner), 2);

    // A top banner of a new load takes the strip to the upper edge.
    bottom.reset();
    // No Show is called for this banner. It appears by itself once loaded, which is what the
    // earlier Hide prevented for the bottom one.
    auto top = network.CreateBanner("strip", 75, true);
    top->LoadAd({});
    Seconds(0.3f);
    strip = GameObject::FindByPath("AdNetwork/Banner");
    ASSERT_NE(strip, nullptr);
    r = engine::RectTransformUtility::ScreenRect(strip);
    EXPECT_NEAR(r.y + r.height, 1920, 0.5f);
    EXPECT_NEAR(r.height, 75, 0.5f);
}

TEST_F(DesktopAdNetworkTest, AdsOfANetworkThatWentAwayDoNothing) {
    auto ad = Network({}).CreateInterstitial("u");
    // The network is gone while its ad is still held, so LoadAd and Show have to cope without it.
    // Not even a request line may reach the log.
    engine::AdNetwork::SetCurrent(nullptr);
    ad->LoadAd({});
    ad->Show();
    Frames(2);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(Lines().empty());
}

}  // namespace

namespace {

// A real-time machine on a clock of its own: a frame takes a sixtieth of a
// second and waiting moves the clock by the time asked, so the loop's sleeping
// is seen without sleeping.
class ClockBackend : public engine::Backend {
public:
    double clock = 0;
    // Grows once for each poll of events, so it tells how often the loop woke.
    int frames = 0;

    void PollEvents(std::vector<engine::InputEvent>&) override {
        clock += 1.0 / 60;
        ++frames;
    }
    bool Render() override { return false; }
    void Present() override {}
    bool Capture(engine::Texture2D&) override { return false; }
    double RealTime() override { return clock; }
    bool IsRealTime() const override { return true; }
    // The whole wait passes at once, since no input ever arrives here to cut it short.
    void WaitForInput(double seconds) override { clock += seconds; }
};

// Notes what the card shows on every frame the loop steps, and quits the loop
// once the real clock reaches `until`.
class CardWatcher : public engine::Component {
public:
    double until = 0;
    struct Seen {
        double at;
        std::string text;
        // -1 stands for a card without a progress bar, which no real fill can be.
        float fill;
        bool close;
    };
    std::vector<Seen> seen;

protected:
    void LateUpdate() override {
        const double now = engine::Time::unscaledTimeAsDouble;
        GameObject* text = GameObject::FindByPath("AdNetwork/Card/Countdown");
        // The video card has a Countdown and the interstitial a CloseHint, so one watcher serves
        // both; with neither, the text is empty.
        if (!text) text = GameObject::FindByPath("AdNetwork/Card/Top/CloseHint");
        GameObject* fill = GameObject::FindByPath("AdNetwork/Card/Progress/Fill");
        auto* label = text ? text->GetComponentInChildren<engine::Text>() : nullptr;
        GameObject* close = GameObject::FindByPath("AdNetwork/Card/Top/Close");
        seen.push_back({now, label ? label->text : "", fill ? fill->transform.anchorMax.x : -1,
                        close && close->activeInHierarchy()});
        if (now >= until) engine::Application::Quit();
    }
};

}  // namespace

// While a card counts down, the loop steps only when a figure changes (the
// video's fill and its count once a second), never at the display's rate;
// each countdown still ends on time, and then the loop sleeps.
TEST_F(DesktopAdNetworkTest, ACountdownWakesTheLoopOnlyWhenItsFiguresChange) {
    engine::AdNetworkConfig config;
    config.loadSeconds = 0;
    config.rewardedSeconds = 5;
    config.interstitialCloseSeconds = 3;
    engine::DesktopAdNetwork& network = Network(config);
    auto video = network.RewardedVideo();
    Watch(*video);
    video->LoadAd({}, "video-unit");
    // The load is answered before the clock is swapped, so the frames counted later belong to the
    // card alone.
    Frames(1);

    ClockBackend clock;
    engine::Application::SetBackend(&clock);
    auto* watcher = GameObject::Create("Watcher")->AddComponent<CardWatcher>();
    const double start = engine::Time::unscaledTimeAsDouble;
    // Two seconds beyond the 5 s video, so a loop that failed to sleep after the payout would
    // exceed the frame limit as well.
    watcher->until = start + 7;
    video->Show();
    engine::Application::Run();
    // The clock is a local of this test and is gone before TearDown resets the engine, so the
    // engine has to let go of it here.
    engine::Application::SetBackend(nullptr);

    // At 60 frames a second seven seconds are 420 frames; a wake at each step
    // of the fill and a quarter-second sleep after the payout are a few dozen.
    EXPECT_LT(clock.frames, 50);
    double paidAt = -1;
    float lastFill = 0;
    std::vector<float> fills;
    for (const auto& s : watcher->seen) {
        if (paidAt < 0 && s.text == "Reward earned \u2713") paidAt = s.at - start;
        // Starting from 0, this also fails on any frame where the bar is missing, because the
        // watcher notes -1 for it.
        EXPECT_GE(s.fill, lastFill) << s.at;
        if (s.fill != lastFill) fills.push_back(s.fill);
        lastFill = s.fill;
    }
    EXPECT_NEAR(paidAt, 5, 0.05) << "paid when the video ends";
    // Five seconds move the bar by 1 / 5 each. Repeated values are skipped above, so extra wakes
    // would show in the frame count, not here.
    EXPECT_EQ(fills, (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f})) << "the fill moves each second";
    // No reward amount is configured, so 0 is paid. There is no "closed", because the card stays
    // open after the payout until someone closes it.
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "paid:0.000000"}));
}

TEST_F(DesktopAdNetworkTest, TheInterstitialsCountdownWakesTheLoopOnceASecond) {
    engine::AdNetworkConfig config;
    config.loadSeconds = 0;
    config.interstitialCloseSeconds = 3;
    auto ad = Network(config).CreateInterstitial("between-levels");
    ad->LoadAd({});
    Frames(1);
    ClockBackend clock;
    engine::Application::SetBackend(&clock);
    auto* watcher = GameObject::Create("Watcher")->AddComponent<CardWatcher>();
    const double start = engine::Time::unscaledTimeAsDouble;
    watcher->until = start + 5;
    ad->Show();
    engine::Application::Run();
    engine::Application::SetBackend(nullptr);
    // At 60 frames a second the five seconds would take 300 frames.
    EXPECT_LT(clock.frames, 40);
    ASSERT_NE(GameObject::FindByPath("AdNetwork/Card/Top/Close"), nullptr) << "the close came";
    double closeAt = -1;
    std::vector<std::string> counts;
    for (const auto& s : watcher->seen) {
        if (closeAt < 0 && s.close) closeAt = s.at - start;
        // Keeps one entry for each change of the count and leaves out the frames after the close
        // button has come.
        if (!s.close && (counts.empty() || counts.back() != s.text)) counts.push_back(s.text);
    }
    // The button must come when the configured 3 s are over, although the loop sleeps between the
    // counts.
    EXPECT_NEAR(closeAt, 3, 0.05);
    EXPECT_EQ(counts, (std::vector<std::string>{"Close in 3", "Close in 2", "Close in 1"}));
}
