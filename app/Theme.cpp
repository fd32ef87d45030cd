/*
 * Builds the game's interface objects out of engine components, from single labels and panels up
 * to whole buttons, popup cards and the main canvas. The larger builders stack the smaller ones:
 * SoundSwitch starts from RoundButton, which starts from Element and ends with PressDown. Button
 * builders return the Button without a click handler, so the caller wires it. Sizes are canvas
 * units, tied to device pixels by the scaler that MainCanvas sets up.
 */
#include "app/Theme.h"

#include "app/IconArt.h"

#include <algorithm>

#include "content/LocalizedText.h"
#include "content/SceneNames.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/PopupMotion.h"
#include "ui/ButtonAnim.h"
#include "ui/SwitchMark.h"

namespace app::theme {

namespace {
// Device pixels per canvas unit, as the main canvas's scaler has it.
float Scale() {
    // The smaller ratio wins, so neither side falls below its reference. At 1080 x 2400 the ratios
    // are about 1.48 and 1.85; 1.48 gives a canvas of 730 x 1622. This must agree with the
    // scaler's Expand mode in MainCanvas, or CanvasHeight and CanvasWidth report a canvas that is
    // not on screen.
    return std::min(static_cast<float>(engine::Screen::width) / canvasShortSide,
                    static_cast<float>(engine::Screen::height) / canvasReferenceHeight);
}
}  // namespace

float CanvasHeight() { return static_cast<float>(engine::Screen::height) / Scale(); }

// A 1536 x 2048 tablet is bound by its height, ratio about 1.58, so the width grows to about 973
// while the height stays 1298.
float CanvasWidth() { return static_cast<float>(engine::Screen::width) / Scale(); }

using namespace engine;

GameObject* Element(GameObject* parent, const std::string& name, Vector2 point, Vector2 size) {
    return build::Element(parent, name, point, size);
}

Image* Panel(GameObject* object, Color color, int radius) { return build::Panel(object, color, radius); }

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int fontSize, Color color,
            TextAnchor alignment, bool bold) {
    return build::Label(parent, name, text, fontSize, color, alignment, bold);
}

Image* Icon(GameObject* object, const std::string& resource) {
    auto* image = object->AddComponent<Image>();
    image->sprite = Resources::LoadSprite(resource);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

Text* Wording(GameObject* parent, const std::string& name, content::ElementType key, int fontSize, Color color,
             TextAnchor alignment, bool upperCase) {
    // The label starts empty; LocalizedText on the same object supplies the words from key.
    Text* text = Label(parent, name, "", fontSize, color, alignment);
    auto* localized = text->gameObject()->AddComponent<content::LocalizedText>();
    localized->key = key;
    localized->isToUpperNeeded = upperCase;
    return text;
}

void PressDown(GameObject* button) {
    // An existing Animator also marks a button already prepared, so a repeated call adds nothing.
    if (!button || button->GetComponent<Animator>()) return;
    auto* animator = button->AddComponent<Animator>();
    AnimationClip still;
    animator->AddState("Idle", still);
    AnimationClip down;
    down.Scale({{0, Vector3::One()}, {0.05f, {pressedScale, pressedScale, 1}}});
    animator->AddState("Pressed", down);
    AnimationClip up;
    // Starts at the scale where the press ends, so a fully sunk button rises without a jump.
    up.Scale({{0, {pressedScale, pressedScale, 1}}, {0.09f, Vector3::One()}});
    animator->AddState("Released", up);
    animator->SetDefaultState("Idle");
    // The empty source name stands for whichever state is current. Released has no way back to
    // Idle, so a second press has to start from it too.
    animator->AddTransition({"", "Pressed", "isPressed", true});
    animator->AddTransition({"Pressed", "Released", "isPressed", false});
    button->AddComponent<ui::ButtonAnim>();
}

void ScaleAndFade(GameObject* root, const std::string& cardPath) {
    root->AddComponent<PopupMotion>()->card = cardPath;
}

Button* WideButton(GameObject* parent, const std::string& name, Vector2 size, Color color, Color ink,
                   content::ElementType key, int fontSize) {
    GameObject* o = Element(parent, name, {0.5f, 0.5f}, size);
    // Half the height as radius turns the ends into half circles: a 440 x 104 button gets 52.
    Panel(o, color, static_cast<int>(size.y / 2));
    auto* button = o->AddComponent<Button>();
    Wording(o, "Text", key, fontSize, ink, TextAnchor::MiddleCenter, true);
    PressDown(o);
    return button;
}

Button* RoundButton(GameObject* parent, const std::string& name, Vector2 point, Vector2 offset, int radius,
                    const std::string& glyph, int fontSize, Color color, Color glyphColor) {
    GameObject* o = Element(parent, name, point, {2.0f * radius, 2.0f * radius});
    // Element puts the pivot at point. Centring it makes offset place the button's middle and lets
    // the press shrink it evenly; with point {0, 1} the offset would otherwise place its top left
    // corner.
    o->transform.pivot = {0.5f, 0.5f};
    o->transform.anchoredPosition = offset;
    auto* image = o->AddComponent<Image>();
    image->sprite = ShapeSprites::Circle(radius);
    image->color = color;
    auto* button = o->AddComponent<Button>();
    Label(o, "Text", glyph, fontSize, glyphColor);
    PressDown(o);
    return button;
}

Button* SoundSwitch(GameObject* parent, const std::string& name, Vector2 offset, int radius, bool music,
                    Color color) {
    // The glyph is empty because a picture takes its place, so the font size of 10 shows nowhere.
    Button* button = RoundButton(parent, name, {0.5f, 0.5f}, offset, radius, "", 10, color);
    GameObject* o = button->gameObject();
    GameObject* picture = Element(o, "Icon", {0.5f, 0.5f}, {1.15f * radius, 1.15f * radius});
    auto* icon = picture->AddComponent<Image>();
    icon->sprite = music ? art::MusicNote() : art::Speaker();
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    // For radius 50 the bar is 85 long, inside the circle's 100 across.
    GameObject* slash = Element(o, "Off", {0.5f, 0.5f}, {12, 1.7f * radius});
    slash->transform.localRotation = 45;
    auto* bar = Panel(slash, red, 6);
    bar->raycastTarget = false;
    slash->SetActive(false);
    auto* mark = o->AddComponent<ui::SwitchMark>();
    mark->music = music;
    mark->slash = slash;
    mark->icon = icon;
    return button;
}

GameObject* DimmedCard(GameObject* root, Vector2 size, Color colour, int radius) {
    // The root comes from the caller, not from Element, so it is made a UI rect before it is
    // stretched.
    root->transform.isRect = true;
    root->transform.Stretch();
    root->AddComponent<Image>()->color = shade;
    GameObject* card = Element(root, "Card", {0.5f, 0.5f}, size);
    Panel(card, colour, radius);
    return card;
}

ParticleSystem* Burst(GameObject* o, const BurstLook& look) {
    auto* burst = o->AddComponent<ParticleSystem>();
    burst->burstCount = look.count;
    // A limit of 0 or less falls back to count, leaving room for exactly one burst.
    burst->maxParticles = look.maxParticles > 0 ? look.maxParticles : look.count;
    burst->startSpeed = look.speed;
    burst->startSize = look.size;
    burst->startLifetime = look.lifetime;
    burst->gravity = look.gravity;
    burst->startColor = look.color;
    burst->shapeRadius = look.shapeRadius;
    burst->coneAngle = 360;
    burst->playOnAwake = look.playOnAwake;
    return burst;
}

GameObject* MainCanvas(Color colour) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->tag = tags::mainCanvas;
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {canvasShortSide, canvasReferenceHeight};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    GameObject* background = GameObject::Create("Background", canvas);
    background->transform.Stretch();
    auto* fill = background->AddComponent<Image>();
    fill->color = colour;
    fill->raycastTarget = false;
    return canvas;
}

}  // namespace app::theme
