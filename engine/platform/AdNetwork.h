#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/ServiceSlot.h"

namespace engine {

enum class AdKind { Banner, Interstitial, Rewarded };

// "banner", "interstitial", "rewarded".
const char* AdKindName(AdKind kind);

// What goes with one load: extra key-value pairs for the network ("npa" = "1"
// asks for non-personalised advertising).
struct AdRequest {
    std::map<std::string, std::string> extras;

    AdRequest& AddExtra(const std::string& key, const std::string& value) {
        extras[key] = value;
        return *this;
    }
    // The request asks for non-personalised advertising.
    bool NonPersonalized() const {
        auto it = extras.find("npa");
        return it != extras.end() && it->second == "1";
    }
};

class AdNetwork;

// One ad object of the network: a banner, an interstitial or the rewarded
// video. It is loaded with a request, shown when loaded, and tells how it went
// through its events, which the network raises on the main thread.
class Ad {
public:
    Ad(AdNetwork* network, AdKind kind, std::string unit, int height, bool onTop);
    ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdKind kind() const { return adKind; }
    const std::string& unit() const { return adUnit; }
    // Banners: where the strip goes.
    bool onTop() const { return top; }

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdClosed;
    // Rewarded video watched to the end: the amount the network's ad unit pays.
    Event<double> OnAdRewarded;

    bool IsLoaded() const { return loaded; }
    // Loads the next ad; the rewarded video names its unit with each load.
    void LoadAd(const AdRequest& request, const std::string& unit = "");
    // Shows a loaded interstitial or video; shows a banner again after Hide.
    void Show();
    // Takes a banner off the screen (it stays loaded).
    void Hide();
    // A banner's height on the screen in device pixels (0 for the others).
    float GetHeightInPixels() const;

private:
    friend class AdNetwork;
    AdNetwork* network;
    const AdKind adKind;
    std::string adUnit;
    const int height;
    const bool top;
    bool loaded = false;
};

class DesktopAdNetwork;

// The advertising SDK: initialised with the app's identifier, it makes the one
// rewarded-video object, interstitials and banners, loads and shows them. The
// game asks AdNetwork::Current(); a network that goes away (a test's swap, an
// engine reset) leaves its ads inert instead of dangling.
class AdNetwork : public ServiceSlot<AdNetwork, DesktopAdNetwork> {
public:
    virtual ~AdNetwork();

    virtual void Initialize(const std::string& appId) = 0;
    // The app's single rewarded-video object (the same one every time).
    std::shared_ptr<Ad> RewardedVideo();
    std::shared_ptr<Ad> CreateInterstitial(const std::string& unit);
    // A full-width banner of the height in device pixels at the top or bottom edge.
    std::shared_ptr<Ad> CreateBanner(const std::string& unit, int height, bool onTop);

protected:
    friend class Ad;
    virtual void Load(Ad& ad, const AdRequest& request) = 0;
    virtual void Show(Ad& ad) = 0;
    virtual void Hide(Ad& ad) = 0;
    // The ad is going away (its owner dropped it).
    virtual void Forget(Ad& ad) { (void)ad; }

    // What a network reports: each sets the ad's state, then raises its event.
    void ReportLoaded(Ad& ad);
    void ReportFailed(Ad& ad, const std::string& message);
    // An interstitial or video shown is used up.
    void ReportShown(Ad& ad);
    void ReportPaid(Ad& ad, double amount);
    void ReportClosed(Ad& ad);
    // The live ads this network made, in the order made.
    std::vector<Ad*> Ads() const;

private:
    std::shared_ptr<Ad> Make(AdKind kind, const std::string& unit, int height, bool onTop);
    std::vector<std::weak_ptr<Ad>> made;
    std::shared_ptr<Ad> rewarded;
};

// How the desktop network behaves; a build sets it from its settings, so an
// author or a test can make loads fail or be slow.
struct AdNetworkConfig {
    // The share of loads that fill, 0 to 1, spread evenly (0.5: every second one).
    double fillRate = 1;
    // From a request to its answer, in seconds.
    float loadSeconds = 1;
    std::string failureMessage = "No fill";
    // What the rewarded ad unit pays on the network's side (0: the game's own amount).
    double rewardAmount = 0;
    // The interstitial's close button comes after this many seconds.
    float interstitialCloseSeconds = 3;
    // The rewarded video's length.
    float rewardedSeconds = 5;
};

// The desktop network, one a player can see: the banner is a strip drawn at the
// top or bottom of the game's screen, the interstitial and the rewarded video
// are full-screen cards over the game (drawn by the game's own renderer on a
// canvas above every other), each clearly marked as a sample ad. The
// interstitial's close comes after a few seconds; the video counts down and
// pays only when watched to the end, its close ends it early without pay. The
// back key closes a card when its close is shown. Every request, load, failure,
// show, payout and close is a line of "ads.jsonl" in the data folder.
class DesktopAdNetwork : public AdNetwork {
public:
    DesktopAdNetwork();
    ~DesktopAdNetwork() override;

    void Configure(const AdNetworkConfig& config);
    void Initialize(const std::string& appId) override;
    // How many ads of the kind were shown in this run.
    int Shown(AdKind kind) const;
    // An interstitial or video covers the game.
    bool ShowingFullScreen() const;
    // It may be closed now and has given all it gives: the close is shown and a video has paid.
    bool FullScreenWatched() const;
    // One frame: answers the loads that are due, runs the video, keeps the banner in place.
    void Tick();

protected:
    void Load(Ad& ad, const AdRequest& request) override;
    void Show(Ad& ad) override;
    void Hide(Ad& ad) override;
    void Forget(Ad& ad) override;

private:
    struct State;
    std::unique_ptr<State> state;
};

// Tests: remembers every call. Loads fill at once unless fillAtOnce is off or
// failWith names a failure; a test closes and pays shown ads itself.
class RecordingAdNetwork : public AdNetwork {
public:
    struct Call {
        std::string what;  // "load", "show", "hide"
        AdKind kind;
        std::string unit;
        std::map<std::string, std::string> extras;
    };
    std::vector<std::string> initializations;
    std::vector<Call> calls;
    bool fillAtOnce = true;
    std::string failWith;

    void Initialize(const std::string& appId) override { initializations.push_back(appId); }

    int Count(const std::string& what, AdKind kind) const;
    // The latest call of the kind, or null.
    const Call* Last(const std::string& what, AdKind kind) const;
    // The network's side of a shown ad, as the player's watching would end it.
    void Pay(AdKind kind, double amount);
    void Close(AdKind kind);
    // A load held back by fillAtOnce = false ends now.
    void Fill(AdKind kind);
    void Fail(AdKind kind, const std::string& message);
    Ad* Find(AdKind kind) const;

protected:
    void Load(Ad& ad, const AdRequest& request) override;
    void Show(Ad& ad) override;
    void Hide(Ad& ad) override;
};

}  // namespace engine
