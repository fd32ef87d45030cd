/*
 * Links ads, which callers own, to the network that made them. Calls on an ad go to the network's
 * virtual functions, and the network answers through its Report methods, which update the ad and
 * raise its events. Each side may go first: a dying ad tells its network, and a dying network
 * clears the pointer in its live ads. The recording network logs each call and answers at once or
 * on demand.
 */
#include "engine/platform/AdNetwork.h"

#include <algorithm>

namespace engine {

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    return "";
}

Ad::Ad(AdNetwork* owner, AdKind kind, std::string unit, int heightPixels, bool onTop)
    : network(owner), adKind(kind), adUnit(std::move(unit)), height(heightPixels), top(onTop) {}

Ad::~Ad() {
    // By now the weak pointer in made has expired, so Ads() no longer lists this ad when Forget
    // runs.
    if (network) network->Forget(*this);
}

void Ad::LoadAd(const AdRequest& request, const std::string& unit) {
    if (!unit.empty()) adUnit = unit;
    if (network) network->Load(*this, request);
}

void Ad::Show() {
    if (network) network->Show(*this);
}

void Ad::Hide() {
    if (network && adKind == AdKind::Banner) network->Hide(*this);
}

float Ad::GetHeightInPixels() const { return adKind == AdKind::Banner ? static_cast<float>(height) : 0.0f; }

AdNetwork::~AdNetwork() {
    // The rewarded ad is in made too. Its pointer is cleared here, before the members are
    // destroyed, so its destructor does not call back into a network that is half gone.
    for (const auto& weak : made)
        if (auto ad = weak.lock()) ad->network = nullptr;
}

std::shared_ptr<Ad> AdNetwork::Make(AdKind kind, const std::string& unit, int height, bool onTop) {
    auto ad = std::make_shared<Ad>(this, kind, unit, height, onTop);
    // Drops entries of ads that are gone, so the list does not grow with every ad ever made.
    std::erase_if(made, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    made.push_back(ad);
    return ad;
}

std::shared_ptr<Ad> AdNetwork::RewardedVideo() {
    // The network's own reference keeps this ad alive; its unit stays empty until LoadAd names
    // one.
    if (!rewarded) rewarded = Make(AdKind::Rewarded, "", 0, false);
    return rewarded;
}

std::shared_ptr<Ad> AdNetwork::CreateInterstitial(const std::string& unit) {
    return Make(AdKind::Interstitial, unit, 0, false);
}

std::shared_ptr<Ad> AdNetwork::CreateBanner(const std::string& unit, int height, bool onTop) {
    return Make(AdKind::Banner, unit, std::max(height, 0), onTop);
}

// The raw pointers last only as long as the ads' owners keep them.
std::vector<Ad*> AdNetwork::Ads() const {
    std::vector<Ad*> out;
    for (const auto& weak : made)
        if (auto ad = weak.lock()) out.push_back(ad.get());
    return out;
}

void AdNetwork::ReportLoaded(Ad& ad) {
    // Set before the event, so a handler already sees IsLoaded() as true.
    ad.loaded = true;
    ad.OnAdLoaded.Raise();
}

void AdNetwork::ReportFailed(Ad& ad, const std::string& message) {
    ad.loaded = false;
    ad.OnAdFailedToLoad.Raise(message);
}

void AdNetwork::ReportShown(Ad& ad) {
    // A banner can be hidden and shown again on one load; the other kinds need a new LoadAd.
    if (ad.kind() != AdKind::Banner) ad.loaded = false;
}

void AdNetwork::ReportPaid(Ad& ad, double amount) { ad.OnAdRewarded.Raise(amount); }

void AdNetwork::ReportClosed(Ad& ad) { ad.OnAdClosed.Raise(); }

int RecordingAdNetwork::Count(const std::string& what, AdKind kind) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.what == what && c.kind == kind; }));
}

// The pointer goes into calls and may dangle once another call is recorded.
const RecordingAdNetwork::Call* RecordingAdNetwork::Last(const std::string& what, AdKind kind) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->what == what && it->kind == kind) return &*it;
    return nullptr;
}

// Picks the ad made last, which need not be the one shown last.
Ad* RecordingAdNetwork::Find(AdKind kind) const {
    std::vector<Ad*> ads = Ads();
    for (auto it = ads.rbegin(); it != ads.rend(); ++it)
        if ((*it)->kind() == kind) return *it;
    return nullptr;
}

void RecordingAdNetwork::Load(Ad& ad, const AdRequest& request) {
    calls.push_back({"load", ad.kind(), ad.unit(), request.extras});
    // failWith wins over fillAtOnce. The event is raised inside LoadAd, so handlers must be
    // attached before it; with neither set, the load stays open until Fill or Fail.
    if (!failWith.empty()) ReportFailed(ad, failWith);
    else if (fillAtOnce) ReportLoaded(ad);
}

void RecordingAdNetwork::Show(Ad& ad) {
    calls.push_back({"show", ad.kind(), ad.unit(), {}});
    ReportShown(ad);
}

void RecordingAdNetwork::Hide(Ad& ad) { calls.push_back({"hide", ad.kind(), ad.unit(), {}}); }

void RecordingAdNetwork::Pay(AdKind kind, double amount) {
    // Does nothing when no ad of the kind is alive.
    if (Ad* ad = Find(kind)) ReportPaid(*ad, amount);
}

void RecordingAdNetwork::Close(AdKind kind) {
    if (Ad* ad = Find(kind)) ReportClosed(*ad);
}

void RecordingAdNetwork::Fill(AdKind kind) {
    if (Ad* ad = Find(kind)) ReportLoaded(*ad);
}

void RecordingAdNetwork::Fail(AdKind kind, const std::string& message) {
    if (Ad* ad = Find(kind)) ReportFailed(*ad, message);
}

}  // namespace engine
