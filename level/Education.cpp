/*
 * Shows one-time tutorial pointers beside controls. Try filters a request by kind, saved
 * preference, current pointer and cooldown, then starts SpawnEducation, which waits, checks the
 * target again and builds the arrow and its text. The arrow's EducationPopup later removes both
 * and calls StartTimer, which clears showing and lets Update run the cooldown. Since showing and
 * timerSet are static, Awake resets them for a new level.
 */
#include "level/Education.h"

#include <algorithm>
#include <string>

#include "content/CommonResources.h"
#include "content/LocalizedText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Canvas.h"
#include "level/EducationPopup.h"
#include "level/UIManager.h"

namespace level {

using content::ElementType;

namespace {

// The text keeps this far (canvas units) from the screen's edges.
constexpr float screenMargin = 12;

// Relies on the pointer kinds lying between these two enum values; a new kind must fall in this
// range and also have a row in educationParams, or Try ignores it.
bool IsPointerKind(ElementType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(ElementType::education_hints) &&
           value <= static_cast<int32_t>(ElementType::education_bet);
}

// Puts object (a child of parent) at the world point, moved inside parent's
// rectangle when it would stick out of it.
void PlaceInside(engine::GameObject* object, engine::GameObject* parent, engine::Vector3 world, bool keepInside) {
    // With centred anchors the position is measured from the parent's middle, which the symmetric
    // limits below depend on.
    object->transform.SetAnchors({0.5f, 0.5f});
    const engine::Vector3 local = parent->InverseTransformPoint(world);
    engine::Vector2 at{local.x, local.y};
    if (keepInside) {
        const engine::Vector2 room = parent->RectSize();
        const engine::Vector2 size = object->transform.sizeDelta;
        // A parent 800 wide and an object 300 wide give (800 - 300) / 2 - 12 = 238 units either
        // way. The floor of 0 centres an object too large to fit and keeps the clamp's lower bound
        // from passing its upper one.
        const float maxX = std::max(0.0f, (room.x - size.x) / 2 - screenMargin);
        const float maxY = std::max(0.0f, (room.y - size.y) / 2 - screenMargin);
        at.x = std::clamp(at.x, -maxX, maxX);
        at.y = std::clamp(at.y, -maxY, maxY);
    }
    object->transform.anchoredPosition = at;
}

void OwnDrawingOrder(engine::GameObject* object, int32_t order) {
    auto* canvas = object->GetComponent<engine::Canvas>();
    if (!canvas) canvas = object->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
}

}  // namespace

void Education::ResetStatics() {
    showing = false;
    timerSet = false;
}

void Education::Awake() {
    // A pointer cut off by the end of the last level never called StartTimer;
    // a new level starts with a clean slate.
    ResetStatics();
    if (!main)
        if (auto* screen = FindObjectOfType<UIManager>()) main = screen->main;
    arrow = Common::CreateFromPrefab("EducationArrow");
    textField = Common::CreateFromPrefab("EducationTextField");
    using D = Direction;
    using T = TextShift;
    educationParams = {
        {ElementType::education_hints, {0.7f, 2.0f, D::up, T::right}},
        {ElementType::education_clear, {0.7f, 1.0f, D::down, T::center}},
        {ElementType::education_erasure, {0.7f, 1.0f, D::down, T::center}},
        {ElementType::education_pixelate_button, {0.7f, 1.7f, D::down, T::right}},
        {ElementType::education_pixelate_image, {1.0f, 1.7f, D::down, T::center}},
        {ElementType::education_aim_button, {0.7f, 1.7f, D::down, T::right}},
        {ElementType::education_aim_image, {1.0f, 1.7f, D::down, T::center}},
        {ElementType::education_description, {0.5f, 1.0f, D::down, T::left, 7}},
        {ElementType::education_bet, {0.6f, 0.5f, D::down, T::center}},
    };
}

void Education::Update() {
    // timer stays above 0 from the first counted frame until the update after it reaches
    // timeToWait, and Try refuses requests during that time.
    if (timerSet && timer < timeToWait) {
        timer += engine::Time::deltaTime;
    } else {
        timer = 0;
        timerSet = false;
    }
}

void Education::Try(ElementType type, engine::GameObject* target) {
    if (!IsPointerKind(type) || !target) return;
    const std::string key(content::ElementTypeName(type));
    if (engine::Prefs::GetInt(key, 0) != 0 || showing || timer != 0) return;
    auto params = educationParams.find(type);
    if (params == educationParams.end()) return;
    StartCoroutine(SpawnEducation(type, engine::Ref<engine::GameObject>(target), params->second));
}

engine::Routine Education::SpawnEducation(ElementType type, engine::Ref<engine::GameObject> target,
                                          EducationParameters p) {
    // Set before the wait, so that Try drops requests arriving during the delay.
    showing = true;
    co_await engine::WaitForSeconds(p.delay);
    // The control went away meanwhile (the task was solved): nothing to point at.
    if (!target || !target->activeInHierarchy() || !main || !arrow || !textField) {
        // The preference is still unset, so the same kind can be requested again later.
        showing = false;
        co_return;
    }
    const bool up = p.direction == Direction::up;
    const engine::Vector3 at = target->position();
    // With shift 0.7 and down, the arrow sits 0.7 above the control and the text 0.9 + 0.7 = 1.6
    // above it; up mirrors both to below.
    const engine::Vector3 arrowAt = at + engine::Vector3{0, up ? -p.shift : p.shift, 0};
    const float textX = p.textShift == TextShift::left ? -1.0f : p.textShift == TextShift::right ? 1.0f : 0.0f;
    const float textY = up ? -(0.9f + p.shift) : 0.9f + p.shift;
    const engine::Vector3 textAt = at + engine::Vector3{textX, textY, 0};

    engine::GameObject* arrowCopy = Instantiate(arrow, main);
    PlaceInside(arrowCopy, main, arrowAt, false);
    if (!up) arrowCopy->transform.localRotation = 180;
    auto* pointer = arrowCopy->GetComponent<EducationPopup>();
    if (!pointer) pointer = arrowCopy->AddComponent<EducationPopup>();

    engine::GameObject* textCopy = Instantiate(textField, main);
    if (auto* words = textCopy->GetComponentInChildren<content::LocalizedText>(true)) words->key = type;
    PlaceInside(textCopy, main, textAt, true);
    // The arrow's popup removes the text too, so it must know this copy.
    pointer->textField = textCopy;
    if (p.overrideSorting != 0) {
        OwnDrawingOrder(arrowCopy, p.overrideSorting);
        OwnDrawingOrder(textCopy, p.overrideSorting);
    }
    engine::Prefs::SetInt(std::string(content::ElementTypeName(type)), 1);
}

void Education::StartTimer() {
    showing = false;
    timerSet = true;
}

}  // namespace level
