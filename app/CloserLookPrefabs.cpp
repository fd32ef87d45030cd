#include "app/CloserLookPrefabs.h"

#include "app/Theme.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopupMotion.h"
#include "modes/ErasureManager.h"
#include "modes/ImageTextManager.h"
#include "ui/CloserLook.h"
#include "ui/CloserLookTrigger.h"

namespace app {

using namespace engine;

namespace {

// Above every screen's canvas, its popups and pointers; under the ad screen.
constexpr int lookSortingOrder = 1000;

void BuildCloserLook(GameObject& root) {
    auto* canvas = root.AddComponent<Canvas>();
    canvas->sortingOrder = lookSortingOrder;
    auto* scaler = root.AddComponent<CanvasScaler>();
    scaler->referenceResolution = {theme::canvasShortSide, theme::canvasReferenceHeight};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;

    // A tap anywhere closes the look, the picture included.
    GameObject* shade = GameObject::Create("Backdrop", &root);
    shade->transform.Stretch();
    auto* image = shade->AddComponent<Image>();
    image->color = theme::WithAlpha(theme::night, 235);
    auto* button = shade->AddComponent<Button>();
    button->pressedColor = button->normalColor;

    GameObject* stage = GameObject::Create("Look", &root);
    stage->transform.Stretch();
    GameObject* mark = theme::Element(stage, "Close", {1, 1}, {80, 80});
    mark->transform.anchoredPosition = {-14, -14};
    theme::Label(mark, "Text", "\u2715", 44, theme::WithAlpha(Color::White(), 220))->raycastTarget = false;

    auto* look = root.AddComponent<ui::CloserLook>();
    look->backdrop = button;
    look->stage = stage;
    root.AddComponent<PopupMotion>()->card = "Look";
}

}  // namespace

void RegisterCloserLookTemplates() { Templates::Register("CloserLook", BuildCloserLook); }

void AddCloserLook(GameObject* picture, level::ModePresenter* presenter) {
    ui::CloserLookTrigger* trigger = ui::CloserLookTrigger::Add(picture);
    // The task's text is part of what the picture shows (and all of it when the task is a text).
    if (auto* text = dynamic_cast<modes::ImageTextManager*>(presenter); trigger && text && text->textArea)
        trigger->over.push_back(text->textArea);
    auto* erasure = dynamic_cast<modes::ErasureManager*>(presenter);
    if (!trigger || !erasure) return;
    // Every press on the cover scratches: the look waits for a long one.
    trigger->longPressOnly = true;
    if (erasure->erasureCanvas) trigger->under.push_back(erasure->erasureCanvas);
}

}  // namespace app
