/*
 * Computes the letter grid and the banner shift from the screen ratio, the canvas and the level
 * settings. Awake works out sizes in order, from canvas extent to cell width to grid, and then
 * makes room if a banner is already loaded. ReduceSizeForBanner and DefaultSize are a pair guarded
 * by moved, and the static shift carries the distance between them. The same shift is handed to
 * the answer mode through its own static fields.
 */
#include "ui/ResolutionSolver.h"

#include <cmath>

#include "content/CommonResources.h"
#include "content/SceneNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "level/LevelData.h"
#include "modes/ChoseAnAnswerManager.h"

namespace ui {

namespace {

// Set in Awake and cleared in OnDestroy; Current returns null when no solver lives.
ResolutionSolver* current = nullptr;

// The four task elements move 18 units less than the top element.
constexpr engine::Vector3 taskLift{0, 18, 0};

bool ThirdRow() {
    const content::DataManagerSettings* settings = level::LevelData::Settings();
    return settings && settings->isThirdRowRequired;
}

bool BannerOnTop() {
    const content::DataManagerSettings* settings = level::LevelData::Settings();
    return settings && settings->adsSettings.bannerOnTop;
}

void SetShiftForBanner(bool on) {
    modes::ChoseAnAnswerManager::shiftForBanner = on;
    // Copies shift.y, so shift must be computed before this is called with true.
    modes::ChoseAnAnswerManager::bannerShift = on ? ResolutionSolver::shift.y : 0;
}

}  // namespace

void ResolutionSolver::Awake() {
    current = this;
    layout = GetComponent<engine::GridLayoutGroup>();
    ratio = Common::CheckScreenRatio();

    // A ratio of 2 gives 1460 units, and 4:3 gives 973.3, rounded up to 974.
    canvasWidth = static_cast<int32_t>(std::ceil(ratio * 730.0f));
    // A screen squatter than the canvas's reference keeps the reference's long
    // side (the layout is scaled to the shorter dimension): that is the extent.
    if (auto* canvas = GetComponentInParent<engine::Canvas>()) {
        const engine::Vector2 size = canvas->transform().sizeDelta;
        const float longSide = std::max(size.x, size.y);
        // The half unit of tolerance keeps tiny rounding differences from replacing the computed
        // extent.
        if (longSide > static_cast<float>(canvasWidth) + 0.5f) canvasWidth = static_cast<int32_t>(std::ceil(longSide));
    }
    const auto base = static_cast<int32_t>(std::ceil(2300.0f / ratio));

    const content::DataManagerSettings* settings = level::LevelData::Settings();
    // A missing or zero count becomes 1, which keeps the division below valid.
    const int32_t letters = settings && settings->fullLettersCount > 0 ? settings->fullLettersCount : 1;
    // Integer division drops the remainder. At ratio 2 base is 1150, so 10 letters give 115 units,
    // or 180 with a third row; the tall-screen step below then adds 5.
    sizeX = (ThirdRow() ? base + 650 : base) / letters;

    ratio2 = ratio >= 2.0f;
    if (ratio2) {
        sizeX += 5;
        if (auto* scaler = FindObjectOfType<engine::CanvasScaler>())
            scaler->referenceResolution = scaler->referenceResolution + engine::Vector2{0, 120};
    }
    SetCells(false);
    rows = ThirdRow() ? 3 : 2;
    if (layout) {
        layout->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
        layout->constraintCount = rows;
    }

    if (settings && settings->adsSettings.adMobBanner && level::LevelData::AdsAllowed()) {
        // An empty std::function throws when called, so both callbacks are tested first. Room is
        // made before the banner is shown.
        if (banner && banner().ready) {
            ReduceSizeForBanner();
            if (showBanner) showBanner();
        } else {
            SetShiftForBanner(false);
        }
    }
}

void ResolutionSolver::OnDestroy() {
    // If a newer solver has already registered itself, the old one's destruction must not clear
    // it.
    if (current == this) current = nullptr;
}

void ResolutionSolver::SetCells(bool reduced) {
    const float height = ThirdRow() ? (reduced ? 76.0f : 100.0f) : (reduced ? 110.0f : 150.0f);
    // Stored even when there is no grid, so that cells holds the current size for other readers.
    cells = {static_cast<float>(sizeX), height};
    if (!layout) return;
    layout->cellSize = cells;
    layout->childAlignment = reduced ? engine::TextAnchor::UpperCenter : engine::TextAnchor::MiddleCenter;
}

void ResolutionSolver::ReduceSizeForBanner() {
    SetCells(true);
    // Moved once: a second reduction would push the elements down twice.
    if (!BannerOnTop() || moved) return;
    moved = true;
    if (engine::GameObject* coins = engine::GameObject::FindWithTag(tags::coinText))
        if (engine::GameObject* parent = coins->parent())
            if (auto* canvas = parent->GetComponent<engine::Canvas>()) canvas->overrideSorting = false;
    const float height = banner ? static_cast<float>(banner().height) : 0.0f;
    const float screenHeight = static_cast<float>(engine::Screen::height);
    // Converts device pixels to canvas units: a 100 pixel banner on a 2000 pixel high screen with
    // canvasWidth 1460 gives 73. A screen height of 0 gives no shift.
    shift = {0, screenHeight > 0 ? height / screenHeight * static_cast<float>(canvasWidth) : 0.0f, 0};
    ChangeLocalPosition({tags::topBar}, engine::Vector3{} - shift);
    // With a shift of 73 the top bar goes down 73 units and these elements 18 - 73 = -55.
    ChangeLocalPosition({tags::answer, tags::task, tags::clear, tags::letters}, taskLift - shift);
    SetShiftForBanner(true);
}

void ResolutionSolver::DefaultSize() {
    SetCells(false);
    // Only what this screen moved goes back: the kept shift of a reduction on an
    // earlier screen would lift the elements off the top of this one.
    if (!BannerOnTop() || !moved) return;
    moved = false;
    ChangeLocalPosition({tags::topBar}, shift);
    // The exact opposite of the reduction: 73 - 18 = 55 units back up. This relies on shift being
    // unchanged since then.
    ChangeLocalPosition({tags::answer, tags::task, tags::clear, tags::letters}, shift - taskLift);
    SetShiftForBanner(false);
}

void ResolutionSolver::ChangeLocalPosition(std::initializer_list<const char*> tags, engine::Vector3 value) {
    // A tag that no object carries is skipped, so screens lacking some elements still work.
    for (const char* tag : tags)
        if (engine::GameObject* o = engine::GameObject::FindWithTag(tag)) o->transform.localPosition += value;
}

ResolutionSolver* ResolutionSolver::Current() { return current; }

// Also drops both banner callbacks, so they have to be connected again before another banner can
// be placed.
void ResolutionSolver::ResetStatics() {
    ratio = 0;
    ratio2 = false;
    shift = {};
    banner = nullptr;
    showBanner = nullptr;
}

}  // namespace ui
