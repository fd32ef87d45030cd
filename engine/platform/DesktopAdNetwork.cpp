#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/EventFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilders.h"

namespace engine {

namespace {

constexpr const char* fileName = "ads.jsonl";
// Above every canvas of the game.
constexpr int sortingOrder = 30000;
// Seconds between two steps of the video's progress fill: it moves when the
// count does, so a countdown wakes the loop (and redraws the screen) once a second.
constexpr double progressStep = 1;

constexpr Color backdrop = Color::FromBytes(12, 14, 24);
constexpr Color badge = Color::FromBytes(255, 193, 7);
constexpr Color badgeInk = Color::FromBytes(33, 37, 56);
constexpr Color stripColour = Color::FromBytes(250, 250, 252);
constexpr Color stripLine = Color::FromBytes(214, 218, 230);
constexpr Color stripInk = Color::FromBytes(60, 66, 90);
constexpr Color interstitialColour = Color::FromBytes(94, 112, 230);
constexpr Color rewardedColour = Color::FromBytes(0, 137, 123);
constexpr Color quiet = Color::FromBytes(255, 255, 255, 170);
constexpr Color faint = Color::FromBytes(255, 255, 255, 60);

using build::Element;
using build::Panel;

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Color color,
            bool bold = true, TextAnchor alignment = TextAnchor::MiddleCenter) {
    return build::Label(parent, name, text, size, color, alignment, bold);
}

// The yellow "AD" mark every sample ad carries.
GameObject* Badge(GameObject* parent, Vector2 point, Vector2 size, int fontSize) {
    // The corner radius is half the height, so a 76 by 42 badge gets 21 and rounded ends. It takes
    // no raycasts, so it does not block what lies under it.
    GameObject* o = Element(parent, "Badge", point, size);
    Panel(o, badge, static_cast<int>(size.y / 2))->raycastTarget = false;
    Label(o, "Text", "AD", fontSize, badgeInk);
    return o;
}

}  // namespace

// Drives the network from the frame loop, so its events reach the game on the
// main thread. Between changes the loop may sleep: the screen keeps one timer
// for the next moment something is due (a load answered, a countdown's next
// figure, the progress's next step), and no frame is asked for until then.
class AdNetworkScreen : public Component {
public:
    // Set to null by the network's destructor, since this component can still get an Update after
    // the network has gone.
    DesktopAdNetwork* network = nullptr;

    // Wakes the loop at the real time at (unscaled seconds; infinity: never).
    void WakeAt(double at) {
        if (at == wakeAt) return;
        StopAllCoroutines();
        wakeAt = at;
        if (std::isfinite(at)) StartCoroutine(Sleep(at - Time::unscaledTimeAsDouble));
    }

protected:
    bool RequiresRect() const override { return true; }
    void Update() override {
        if (network) network->Tick();
    }

private:
    Routine Sleep(double seconds) {
        co_await WaitForSecondsRealtime(static_cast<float>(std::max(0.0, seconds)));
        wakeAt = std::numeric_limits<double>::infinity();
    }

    double wakeAt = std::numeric_limits<double>::infinity();
};

struct DesktopAdNetwork::State {
    DesktopAdNetwork* self = nullptr;
    AdNetworkConfig config;
    std::string appId;

    // A request waiting for its answer. The ad is not owned, so Forget has to remove the entry
    // before the ad goes away; due is a point on the Now() clock, not a delay.
    struct Pending {
        Ad* ad;
        double due;
    };
    std::vector<Pending> pending;
    // Whether the last request of each ad asked for non-personalised ads.
    std::map<const Ad*, bool> npa;
    // Counts answers per kind, not requests: a request that is replaced or forgotten before it is
    // due does not move the fill pattern on.
    std::map<AdKind, int> loads;
    std::map<AdKind, int> shown;

    Ref<GameObject> root;
    // The banner on (or meant for) the screen: the latest one loaded.
    Ad* banner = nullptr;
    // Banners hidden by the game, also before they loaded.
    std::map<const Ad*, bool> hidden;
    Ref<GameObject> strip;

    // The interstitial or video on the screen.
    Ad* card = nullptr;
    double cardStart = 0;
    // Set once the reward of the current video has been reported; OpenCard clears it for the next
    // card.
    bool paid = false;
    Ref<GameObject> cardObject;
    Ref<GameObject> close;
    Ref<Text> closeHint;
    Ref<Text> countdown;
    // The video's progress bar: its fill grows from the left.
    Ref<GameObject> progress;

    // Unscaled time, so load delays and card clocks do not follow the game's time scale.
    double Now() const { return Time::unscaledTimeAsDouble; }

    void Write(const char* event, const Ad& ad, std::optional<double> amount = std::nullopt) {
        nlohmann::ordered_json line;
        line["event"] = event;
        line["kind"] = AdKindName(ad.kind());
        line["unit"] = ad.unit();
        // Looked up with find so that writing a line adds no entry; an ad that was never requested
        // is logged as false.
        auto it = npa.find(&ad);
        line["npa"] = it != npa.end() && it->second;
        if (amount) line["amount"] = *amount;
        EventFile::AppendOrdered(fileName, line);
    }

    // The canvas the ads are drawn on, made on first use; it survives scene loads.
    GameObject* Root() {
        if (root) return root.get();
        GameObject* o = GameObject::Create("AdNetwork");
        o->transform.isRect = true;
        auto* canvas = o->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        o->AddComponent<CanvasScaler>();
        // This component is what makes Tick run. Without the canvas no request would be answered
        // and no card would advance.
        o->AddComponent<AdNetworkScreen>()->network = self;
        Object::DontDestroyOnLoad(o);
        root = o;
        return o;
    }

    // Loads fill evenly at the configured rate, the first one filled.
    bool Fills(AdKind kind) {
        const double rate = std::clamp(config.fillRate, 0.0, 1.0);
        const int n = loads[kind]++;
        // A load fills when the running total, rounded up, grows by one. At rate 0.5 the totals go
        // 0, 0.5, 1, 1.5, rounded up 0, 1, 1, 2, so loads one and three fill and load two fails.
        // Rate 0 fills none and rate 1 fills all. The small subtraction keeps a product that lands
        // just above a whole number from being rounded up one too far.
        return std::ceil((n + 1) * rate - 1e-9) > std::ceil(n * rate - 1e-9);
    }

    void Answer(Ad& ad) {
        if (!Fills(ad.kind())) {
            Write("failed", ad);
            // With the strip gone, a later successful load builds a new one and counts as a new
            // show.
            if (banner == &ad) RemoveStrip();
            self->ReportFailed(ad, config.failureMessage);
            return;
        }
        Write("loaded", ad);
        if (ad.kind() == AdKind::Banner && banner != &ad) {
            // The strip's text names the unit of the old banner, so another banner needs a new
            // strip. A reload of the same banner keeps its strip and is not counted as shown
            // again.
            RemoveStrip();
            banner = &ad;
        }
        self->ReportLoaded(ad);
        // Checked again because the handler just called may have forgotten this ad, which clears
        // banner, or hidden it, which PlaceBanner respects.
        if (banner == &ad) PlaceBanner();
    }

    // The banner strip: built when it should show, kept in place every frame.
    void PlaceBanner() {
        // Looking up a banner the game never hid inserts false, so a banner shows by default as
        // soon as it is loaded.
        const bool wanted = banner && banner->IsLoaded() && !hidden[banner];
        if (!wanted) {
            if (strip) strip->SetActive(false);
            return;
        }
        if (!strip) BuildStrip();
        // Only the change from inactive to active counts and logs a show; the calls of the
        // following frames just refit the strip.
        if (!strip->activeSelf()) {
            strip->SetActive(true);
            ++shown[AdKind::Banner];
            Write("show", *banner);
        }
        auto* canvas = root ? root->GetComponent<Canvas>() : nullptr;
        const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
        // The height comes in pixels while the layout works in canvas units: 100 pixels at a scale
        // factor of 2 make a strip 50 units high.
        const float h = banner->GetHeightInPixels() / scale;
        Transform& t = strip->transform;
        // 1 puts the strip at the top edge and 0 at the bottom. Both anchors and the pivot share
        // it, so the strip spans the full width and grows inwards from that edge.
        const float edge = banner->onTop() ? 1.0f : 0.0f;
        t.anchorMin = {0, edge};
        t.anchorMax = {1, edge};
        t.pivot = {0.5f, edge};
        t.sizeDelta = {0, h};
        t.anchoredPosition = {0, 0};
        if (GameObject* line = strip->Find("Line")) {
            // The thin line sits on the opposite edge, towards the game: at the bottom of a top
            // banner and at the top of a bottom one. It is never thinner than one unit.
            line->transform.SetAnchors({0.5f, 1 - edge});
            line->transform.anchorMin.x = 0;
            line->transform.anchorMax.x = 1;
            line->transform.pivot = {0.5f, 1 - edge};
            line->transform.sizeDelta = {0, std::max(1.0f, h * 0.04f)};
        }
        if (GameObject* mark = strip->Find("Badge")) {
            mark->transform.sizeDelta = {h * 1.15f, h * 0.56f};
            mark->transform.anchoredPosition = {h * 0.3f, 0};
            mark->GetComponentInChildren<Text>()->fontSize = std::max(6, static_cast<int>(h * 0.34f));
        }
        // The words run from right of the mark to the close.
        if (GameObject* text = strip->Find("Text")) {
            // Around a centred pivot, h = 40 takes 106 off the width and shifts the middle by 13,
            // leaving 66 free on the left for the mark and 40 on the right for the close.
            text->transform.anchoredPosition = {h * 0.325f, 0};
            text->transform.sizeDelta = {-h * 2.65f, 0};
            text->GetComponent<Text>()->fontSize = std::max(6, static_cast<int>(h * 0.36f));
        }
        if (GameObject* x = strip->Find("Close")) {
            x->transform.sizeDelta = {h, h};
            x->GetComponentInChildren<Text>()->fontSize = std::max(6, static_cast<int>(h * 0.46f));
        }
    }

    // Needs banner to be set, as its unit goes into the text. The sizes given here are
    // provisional, since PlaceBanner sets them from the banner's height right afterwards.
    void BuildStrip() {
        GameObject* o = GameObject::Create("Banner", Root());
        o->transform.isRect = true;
        auto* background = o->AddComponent<Image>();
        background->color = stripColour;
        GameObject* line = GameObject::Create("Line", o);
        line->transform.isRect = true;
        auto* lineImage = line->AddComponent<Image>();
        lineImage->color = stripLine;
        lineImage->raycastTarget = false;
        Badge(o, {0, 0.5f}, {40, 20}, 12);
        Label(o, "Text", "Sample ad \u00b7 banner \u00b7 " + banner->unit(), 14, stripInk, false,
              TextAnchor::MiddleLeft);
        GameObject* x = Element(o, "Close", {1, 0.5f}, {40, 40});
        auto* hit = x->AddComponent<Image>();
        hit->color = Color{0, 0, 0, 0};
        auto* button = x->AddComponent<Button>();
        Label(x, "Text", "\u2715", 18, stripInk);
        // The listener holds a plain this and may outlive State. The weak pointer expires together
        // with State, so a late click does nothing.
        std::weak_ptr<bool> alive = life;
        button->onClick.AddListener([this, alive] {
            if (!alive.expired()) CloseBanner();
        });
        // Starts inactive so that PlaceBanner sees the change to active and counts the show.
        o->SetActive(false);
        strip = o;
    }

    void RemoveStrip() {
        if (strip) Object::Destroy(strip.get());
        strip = nullptr;
    }

    void CloseBanner() {
        if (!banner) return;
        // Marked hidden first, so PlaceBanner takes the strip down and later frames do not bring
        // it back; only Show clears the mark. The ad is told last because its handler may change
        // the banner.
        hidden[banner] = true;
        PlaceBanner();
        Write("closed", *banner);
        self->ReportClosed(*banner);
    }

    void OpenCard(Ad& ad) {
        card = &ad;
        cardStart = Now();
        paid = false;
        ++shown[ad.kind()];
        Write("show", ad);
        self->ReportShown(ad);
        BuildCard(ad);
        Input::SetTaken(true);
        Step();
        Wake();
    }

    // The full-screen card: the mark and the close along the top, the ad's
    // creative in the middle and, for the video, its progress under it.
    void BuildCard(const Ad& ad) {
        const bool video = ad.kind() == AdKind::Rewarded;
        GameObject* o = GameObject::Create("Card", Root());
        o->transform.isRect = true;
        o->transform.Stretch();
        o->AddComponent<Image>()->color = backdrop;

        GameObject* top = Element(o, "Top", {0.5f, 1}, {690, 110});
        Badge(top, {0, 0.5f}, {76, 42}, 24);
        GameObject* marked = Element(top, "Marked", {0, 0.5f}, {460, 60});
        marked->transform.anchoredPosition = {92, 0};
        Label(marked, "Text", "Sample ad \u00b7 desktop ad network", 24, quiet, false, TextAnchor::MiddleLeft);
        GameObject* x = Element(top, "Close", {1, 0.5f}, {76, 76});
        auto* disc = x->AddComponent<Image>();
        disc->sprite = ShapeSprites::Circle(38);
        disc->color = faint;
        auto* button = x->AddComponent<Button>();
        Label(x, "Text", "\u2715", 34, Color::White());
        std::weak_ptr<bool> alive = life;
        button->onClick.AddListener([this, alive] {
            if (!alive.expired()) CloseCard();
        });
        close = x;
        GameObject* hint = Element(top, "CloseHint", {1, 0.5f}, {260, 60});
        closeHint = Label(hint, "Text", "", 26, quiet, false, TextAnchor::MiddleRight);
        // A video can be closed from its first moment, without a reward; an interstitial shows the
        // waiting hint until Step swaps it for the close.
        x->SetActive(video);
        hint->SetActive(!video);

        auto* canvas = root->GetComponent<Canvas>();
        const float height = canvas ? root->RectSize().y : 1298.0f;
        // The creative takes the height left after 330 units, within 420 to 720. A height of 1298
        // gives 720, 900 gives 570 and 700 gives 420.
        const float tall = std::clamp(height - 330.0f, 420.0f, 720.0f);
        GameObject* creative = Element(o, "Creative", {0.5f, 0.5f}, {620, tall});
        creative->transform.anchoredPosition = {0, video ? 30.0f : 0.0f};
        Panel(creative, video ? rewardedColour : interstitialColour, 44)->raycastTarget = false;
        // Scales what is inside the creative with its height: at 570 the factor is about 0.79, so
        // the 200 unit icon becomes about 158. The widths of the text boxes stay fixed.
        const float unit = tall / 720.0f;
        GameObject* icon = Element(creative, "Icon", {0.5f, 1}, {200 * unit, 200 * unit});
        icon->transform.anchoredPosition = {0, -70 * unit};
        auto* round = icon->AddComponent<Image>();
        round->sprite = ShapeSprites::Circle(100);
        round->color = faint;
        round->raycastTarget = false;
        Label(icon, "Text", video ? "\u25b6" : "\u2605", static_cast<int>(104 * unit), Color::White());
        GameObject* headline = Element(creative, "Headline", {0.5f, 1}, {560, 80 * unit});
        headline->transform.anchoredPosition = {0, -310 * unit};
        Label(headline, "Text", video ? "Sample rewarded video" : "Sample interstitial", static_cast<int>(46 * unit),
              Color::White());
        GameObject* body = Element(creative, "Body", {0.5f, 1}, {540, 160 * unit});
        body->transform.anchoredPosition = {0, -410 * unit};
        Text* words = Label(body, "Text",
                            video ? "Watch to the end to earn the reward. Closing early gives nothing."
                                  : "This card stands in for a real advertisement between levels.",
                            static_cast<int>(30 * unit), quiet, false);
        words->lineSpacing = 1.1f;
        GameObject* unitLine = Element(creative, "Unit", {0.5f, 0}, {560, 50 * unit});
        unitLine->transform.anchoredPosition = {0, 40 * unit};
        Label(unitLine, "Text", "unit " + ad.unit(), static_cast<int>(24 * unit), quiet, false);

        if (video) {
            GameObject* bar = Element(o, "Progress", {0.5f, 0.5f}, {520, 16});
            // Placed from the creative's half height, so the bar stays below it at every size:
            // with 720 it is centred at -400, while the creative, raised by 30, ends at -330.
            bar->transform.anchoredPosition = {0, -tall / 2 - 40};
            Panel(bar, faint, 8)->raycastTarget = false;
            GameObject* fill = GameObject::Create("Fill", bar);
            fill->transform.isRect = true;
            fill->transform.Stretch();
            // The fill starts with no width; Step moves this right anchor from 0 to 1 as the video
            // runs.
            fill->transform.anchorMax = {0, 1};
            auto* filled = Panel(fill, Color::White(), 8);
            filled->raycastTarget = false;
            progress = fill;
            GameObject* label = Element(o, "Countdown", {0.5f, 0.5f}, {520, 60});
            label->transform.anchoredPosition = {0, -tall / 2 - 96};
            countdown = Label(label, "Text", "", 30, Color::White());
        }
        cardObject = o;
    }

    // Whole seconds left until t, at least 1 while any is left.
    static int SecondsLeft(double left) { return std::max(1, static_cast<int>(std::ceil(left - 1e-6))); }

    // The card's clock: the interstitial's close comes, the video runs and pays.
    void Step() {
        if (!card) return;
        const double elapsed = Now() - cardStart;
        if (card->kind() == AdKind::Interstitial) {
            const double left = config.interstitialCloseSeconds - elapsed;
            if (left <= 0) {
                if (close && !close->activeSelf()) close->SetActive(true);
                if (closeHint) closeHint->gameObject()->parent()->SetActive(false);
            } else if (closeHint) {
                closeHint->text = "Close in " + std::to_string(SecondsLeft(left));
            }
        } else {
            const double length = std::max(0.0f, config.rewardedSeconds);
            const double left = length - elapsed;
            // The fill moves in steps, a few a second: a frame per step, not per display refresh.
            const double stepped = std::floor(elapsed / progressStep + 1e-9) * progressStep;
            if (progress)
                progress->transform.anchorMax.x =
                    length > 0 && left > 0 ? static_cast<float>(std::clamp(stepped / length, 0.0, 1.0)) : 1;
            if (left > 0) {
                if (countdown) countdown->text = "Reward in " + std::to_string(SecondsLeft(left)) + " s";
            } else if (!paid) {
                paid = true;
                if (countdown) countdown->text = "Reward earned \u2713";
                Write("paid", *card, config.rewardAmount);
                self->ReportPaid(*card, config.rewardAmount);
            }
        }
    }

    // The real time the card next changes: the countdown's next figure, the
    // progress's next step, the close or the payout; infinity once it is still.
    double NextChange() const {
        constexpr double never = std::numeric_limits<double>::infinity();
        if (!card) return never;
        const double elapsed = Now() - cardStart;
        const bool video = card->kind() == AdKind::Rewarded;
        const double length = video ? std::max(0.0f, config.rewardedSeconds) : config.interstitialCloseSeconds;
        const double left = length - elapsed;
        if (video ? paid : left <= 0) return never;
        // The figure drops at each whole second before the end, the last at the end.
        double next = cardStart + length - (SecondsLeft(left) - 1);
        if (video) next = std::min(next, cardStart + (std::floor(elapsed / progressStep + 1e-9) + 1) * progressStep);
        return next;
    }

    // Sets the screen's timer for the next wake.
    void Wake() {
        if (!root) return;
        if (auto* screen = root->GetComponent<AdNetworkScreen>()) screen->WakeAt(NextWake());
    }

    // When the loop next has to step for the network: a load's answer or the card's next change.
    double NextWake() const {
        double next = NextChange();
        for (const Pending& p : pending) next = std::min(next, p.due);
        return next;
    }

    bool CloseShown() const { return close && close->activeSelf(); }

    void CloseCard() {
        if (!card) return;
        Ad& ad = *card;
        // The card is dropped before the ad is told, so a handler may show the next full-screen ad
        // straight away. The reference is taken first because DropCard clears the pointer.
        DropCard();
        Write("closed", ad);
        self->ReportClosed(ad);
    }

    void DropCard() {
        card = nullptr;
        if (cardObject) {
            // Hidden first, so the card leaves the screen at once whenever the destruction itself
            // takes effect. No event is written or reported here, which lets Forget use it for an
            // ad that is going away.
            cardObject->SetActive(false);
            Object::Destroy(cardObject.get());
        }
        cardObject = nullptr;
        Input::SetTaken(false);
    }

    // Its value is never read: the click listeners only test whether it still exists.
    std::shared_ptr<bool> life = std::make_shared<bool>(true);
};

DesktopAdNetwork::DesktopAdNetwork() : state(std::make_unique<State>()) { state->self = this; }

DesktopAdNetwork::~DesktopAdNetwork() {
    if (state->card) Input::SetTaken(false);
    if (state->root) {
        // The canvas survives scene loads, so it has to be destroyed here, and its component must
        // lose its pointer first.
        if (auto* screen = state->root->GetComponent<AdNetworkScreen>()) screen->network = nullptr;
        Object::Destroy(state->root.get());
    }
}

void DesktopAdNetwork::Configure(const AdNetworkConfig& config) { state->config = config; }

void DesktopAdNetwork::Initialize(const std::string& appId) {
    state->appId = appId;
    state->Root();
}

int DesktopAdNetwork::Shown(AdKind kind) const {
    auto it = state->shown.find(kind);
    return it == state->shown.end() ? 0 : it->second;
}

bool DesktopAdNetwork::ShowingFullScreen() const { return state->card != nullptr; }

// True once the player may leave with everything earned: an interstitial after its wait, a video
// only after it has paid.
bool DesktopAdNetwork::FullScreenWatched() const {
    return state->card && state->CloseShown() && (state->card->kind() != AdKind::Rewarded || state->paid);
}

void DesktopAdNetwork::Load(Ad& ad, const AdRequest& request) {
    state->Root();
    state->npa[&ad] = request.NonPersonalized();
    state->Write("request", ad);
    std::erase_if(state->pending, [&](const State::Pending& p) { return p.ad == &ad; });
    state->pending.push_back({&ad, state->Now() + std::max(0.0f, state->config.loadSeconds)});
    state->Wake();
}

void DesktopAdNetwork::Show(Ad& ad) {
    if (ad.kind() == AdKind::Banner) {
        // Before the banner has loaded this only clears the mark; Answer then places it.
        state->hidden[&ad] = false;
        if (state->banner == &ad) state->PlaceBanner();
        return;
    }
    // Ignored without a report when the ad is not loaded or another card is already open.
    if (!ad.IsLoaded() || state->card) return;
    state->OpenCard(ad);
}

void DesktopAdNetwork::Hide(Ad& ad) {
    state->hidden[&ad] = true;
    if (state->banner == &ad) state->PlaceBanner();
}

void DesktopAdNetwork::Forget(Ad& ad) {
    // Everything here is keyed by the ad's address. An entry left behind would point at a dead ad,
    // or pass its flags to a new ad at the same address.
    std::erase_if(state->pending, [&](const State::Pending& p) { return p.ad == &ad; });
    state->npa.erase(&ad);
    state->hidden.erase(&ad);
    if (state->banner == &ad) {
        state->RemoveStrip();
        state->banner = nullptr;
    }
    if (state->card == &ad) state->DropCard();
}

void DesktopAdNetwork::Tick() {
    const double now = state->Now();
    std::vector<State::Pending> due;
    std::erase_if(state->pending, [&](const State::Pending& p) {
        if (p.due > now) return false;
        due.push_back(p);
        return true;
    });
    // A handler may load again or drop an ad while the answers go out.
    for (const State::Pending& p : due) {
        const std::vector<Ad*> live = Ads();
        if (std::find(live.begin(), live.end(), p.ad) != live.end()) state->Answer(*p.ad);
    }
    state->Step();
    if (state->card && state->CloseShown() && Input::GetTakenKeyDown("escape")) state->CloseCard();
    if (state->banner) state->PlaceBanner();
    state->Wake();
}

}  // namespace engine
