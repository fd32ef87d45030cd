/*
 * Shows one tutorial pointer at a time, an arrow with a text, beside a control. Try filters
 * requests by kind, by saved preference and by the static state; SpawnEducation then waits, checks
 * that the target is still there and builds both parts from templates. Offsets from Awake's table
 * give a first position, which PlacePointer receives together with the boxes of nearby controls.
 * StartTimer ends the pointer's turn, and Update counts the pause before another may come.
 */
#include "level/Education.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/CommonResources.h"
#include "content/LocalizedText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PopupMotion.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/EducationPopup.h"
#include "level/PointerPlace.h"
#include "level/UIManager.h"

namespace level {

using content::ElementType;

namespace {

// The text keeps this far (canvas units) from the screen's edges.
constexpr float screenMargin = 12;

// Compares positions in the enum, so the pointer kinds must stay together between education_hints
// and education_bet; Try refuses a kind declared outside that span.
bool IsPointerKind(ElementType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(ElementType::education_hints) &&
           value <= static_cast<int32_t>(ElementType::education_bet);
}

engine::Vector2 Local(engine::GameObject* parent, engine::Vector3 world) {
    const engine::Vector3 local = parent->InverseTransformPoint(world);
    return {local.x, local.y};
}

// The object's screen rectangle in parent's units.
Box BoxIn(engine::GameObject* parent, const engine::GameObject* object) {
    const engine::Rect r = engine::RectTransformUtility::ScreenRect(object);
    // Two opposite corners are converted and sorted afterwards, so min does not exceed max even if
    // the conversion turns an axis round.
    const engine::Vector2 a = engine::RectTransformUtility::ScreenPointToLocalPoint(parent, {r.xMin(), r.yMin()});
    const engine::Vector2 b = engine::RectTransformUtility::ScreenPointToLocalPoint(parent, {r.xMax(), r.yMax()});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// The open popup object lies in, or null.
const engine::GameObject* PopupOf(const engine::GameObject* object) {
    // The search starts at the object itself, so an open popup counts as its own layer.
    for (const engine::GameObject* o = object; o; o = o->parent())
        if (engine::PopupMotion::IsOpen(o)) return o;
    // Null stands for the level itself, which lets ControlsBeside compare layers by pointer: two
    // buttons outside popups share null, while a button behind an open popup differs from a target
    // inside it.
    return nullptr;
}

// The controls a pointer at target must leave free: the buttons a player can
// press on the layer the target is on (its popup, or the level when no popup
// holds it), but the target itself and full-screen backdrops.
std::vector<Box> ControlsBeside(engine::GameObject* parent, engine::GameObject* target, const Box& room) {
    std::vector<Box> out;
    const engine::GameObject* layer = PopupOf(target);
    for (engine::Button* button : engine::Component::FindObjectsOfType<engine::Button>()) {
        engine::GameObject* o = button->gameObject();
        if (o == target || !button->interactable || !button->isActiveAndEnabled() || PopupOf(o) != layer) continue;
        const Box box = BoxIn(parent, o);
        // room is the screen less its margins. A box reaching all four of its sides would leave no
        // free place if it counted as a control.
        const bool backdrop = box.min.x <= room.min.x && box.max.x >= room.max.x && box.min.y <= room.min.y &&
                              box.max.y >= room.max.y;
        if (!backdrop && box.max.x > box.min.x && box.max.y > box.min.y) out.push_back(box);
    }
    return out;
}

void OwnDrawingOrder(engine::GameObject* object, int32_t order) {
    auto* canvas = object->GetComponent<engine::Canvas>();
    if (!canvas) canvas = object->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
}

}  // namespace

// The flags are static and outlive the component, so a new level does not clear them by itself.
void Education::ResetStatics() {
    showing = false;
    timerSet = false;
}

void Education::Awake() {
    // A pointer cut off by the end of the last level never called StartTimer;
    // a new level starts with a clean slate.
    ResetStatics();
    // A container assigned beforehand is kept; the UIManager's is only the fallback.
    if (!main)
        if (auto* screen = FindObjectOfType<UIManager>()) main = screen->main;
    arrow = Common::CreateFromPrefab("EducationArrow");
    textField = Common::CreateFromPrefab("EducationTextField");
    using D = Direction;
    using T = TextShift;
    // Try drops a kind that has no row here, even if it passes the range test.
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
    // With frames of 0.25 s and a limit of 1, the timer runs 0.25, 0.5, 0.75, 1; the next Update
    // finds the limit reached and sets it back to 0, the value Try asks for.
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
    // The target goes along as a Ref because it may disappear during the delay, and the parameters
    // are copied into the coroutine.
    StartCoroutine(SpawnEducation(type, engine::Ref<engine::GameObject>(target), params->second));
}

engine::Routine Education::SpawnEducation(ElementType type, engine::Ref<engine::GameObject> target,
                                          EducationParameters p) {
    // Set before the wait, so a second request during the delay is turned away.
    showing = true;
    co_await engine::WaitForSeconds(p.delay);
    // The control went away meanwhile (the task was solved): nothing to point at.
    if (!target || !target->activeInHierarchy() || !main || !arrow || !textField) {
        // The preference stays unset and no cooldown starts, so the same kind can be requested
        // again.
        showing = false;
        co_return;
    }
    const bool up = p.direction == Direction::up;
    const engine::Vector3 at = target->position();
    // An up pointer sits below the target and a down pointer above it, with the text 0.9 further
    // out. With shift 1 and direction down, the arrow is 1 above and the text 1.9.
    const engine::Vector3 arrowAt = at + engine::Vector3{0, up ? -p.shift : p.shift, 0};
    const float textX = p.textShift == TextShift::left ? -1.0f : p.textShift == TextShift::right ? 1.0f : 0.0f;
    const float textY = up ? -(0.9f + p.shift) : 0.9f + p.shift;
    const engine::Vector3 textAt = at + engine::Vector3{textX, textY, 0};

    engine::GameObject* arrowCopy = Instantiate(arrow, main);
    auto* pointer = arrowCopy->GetComponent<EducationPopup>();
    if (!pointer) pointer = arrowCopy->AddComponent<EducationPopup>();
    engine::GameObject* textCopy = Instantiate(textField, main);
    if (auto* words = textCopy->GetComponentInChildren<content::LocalizedText>(true)) words->key = type;

    // The kind's offsets first; where they would cover a control, the nearest free place.
    PointerRequest request;
    const engine::Vector2 room = main->RectSize();
    // Coordinates count from the centre of main: a container of 800 by 600 gives a room from
    // (-388, -288) to (388, 288).
    request.room = {room * -0.5f + engine::Vector2{screenMargin, screenMargin},
                    room * 0.5f - engine::Vector2{screenMargin, screenMargin}};
    request.target = BoxIn(main, target);
    request.up = up;
    request.arrowAt = Local(main, arrowAt);
    request.textAt = Local(main, textAt);
    request.arrowSize = arrowCopy->transform.sizeDelta;
    request.textSize = textCopy->transform.sizeDelta;
    request.controls = ControlsBeside(main, target, request.room);
    const Box& t = request.target;
    // Holds only for a button less than three arrows high: with an arrow height of 100, a target
    // of 299 qualifies and one of 300 does not.
    request.besideTarget = target->GetComponent<engine::Button>() && t.max.y - t.min.y < 3 * request.arrowSize.y;
    const PointerPlace place = PlacePointer(request);
    // With centred anchors, anchoredPosition is measured from the same origin as the request's
    // room.
    for (engine::GameObject* part : {arrowCopy, textCopy}) part->transform.SetAnchors({0.5f, 0.5f});
    arrowCopy->transform.anchoredPosition = place.arrow;
    arrowCopy->transform.localRotation = place.rotation;
    textCopy->transform.anchoredPosition = place.text;
    pointer->textField = textCopy;
    // Zero leaves the copies in the drawing order they already have.
    if (p.overrideSorting != 0) {
        OwnDrawingOrder(arrowCopy, p.overrideSorting);
        OwnDrawingOrder(textCopy, p.overrideSorting);
    }
    // Saved only once arrow and text are placed, so a pointer cancelled during its delay has not
    // used up its single showing.
    engine::Prefs::SetInt(std::string(content::ElementTypeName(type)), 1);
}

void Education::StartTimer() {
    // This flag stops blocking at once; the timer that Update advances then holds requests back
    // instead.
    showing = false;
    timerSet = true;
}

}  // namespace level
