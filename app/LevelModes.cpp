/*
 * Gives the level's picture the behaviour of the task's mode. AttachPresenter picks a presenter
 * component by the mode, adds it to the picture's object and hands it what it works with: controls
 * built here for Pixel, Erasure and Planks, or the scene's text panel for ImageText and
 * ChoseAnAnswer. The controls become children of the picture's parent, its frame, so a picture
 * without a parent gets its presenter but no controls. ConnectPresenter takes the finished
 * presenter and, for ChoseAnAnswer alone, links its mistakes to the level controller.
 */
#include "app/LevelModes.h"

#include "app/ModeArt.h"
#include "app/Theme.h"
#include "content/SceneNames.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/LevelManager.h"
#include "level/PriceBadge.h"
#include "level/UIManager.h"
#include "modes/ChoseAnAnswerManager.h"
#include "modes/DefaultPresenter.h"
#include "modes/ErasureManager.h"
#include "modes/FourPicturesPresenter.h"
#include "modes/ImageTextManager.h"
#include "modes/PixelManager.h"
#include "modes/PlanksManager.h"

namespace app {

using content::GameType;
using namespace engine;

namespace {

// The mode's round button on the picture's lower right corner (sharpen, aim).
// Its image takes the mode's icon; while aiming it pulses.
Button* ModeButton(GameObject* picture) {
    // The button is a sibling of the picture, so callers check first that the picture has a
    // parent.
    GameObject* frame = picture->parent();
    GameObject* holder = theme::Element(frame, children::modeButton, {1, 0}, {124, 124});
    holder->transform.anchoredPosition = {-34, 34};
    auto* disc = holder->AddComponent<Image>();
    disc->sprite = ShapeSprites::Circle(64);
    disc->color = Color::FromBytes(255, 255, 255, 235);
    // Only the face takes taps. The disc shows a rim of (124 - 92) / 2 = 16 units around it, and
    // taps there pass through.
    disc->raycastTarget = false;
    GameObject* face = theme::Element(holder, "Button", {0.5f, 0.5f}, {92, 92});
    auto* image = face->AddComponent<Image>();
    image->preserveAspect = true;
    auto* button = face->AddComponent<Button>();
    button->disabledColor = Color::FromBytes(160, 160, 160, 140);
    auto* animator = face->AddComponent<Animator>();
    AnimationClip still;
    still.name = "idle";
    AnimationClip pulse;
    pulse.name = "pulse";
    pulse.wrap = AnimationClip::Wrap::Loop;
    // Ends at the scale it starts from, so the loop repeats without a jump: 1, then 1.15 at 0.3 s,
    // then 1 again at 0.6 s.
    pulse.Scale({{0, Vector3::One()}, {0.3f, {1.15f, 1.15f, 1}}, {0.6f, Vector3::One()}});
    animator->AddState("idle", still);
    animator->AddState("pulse", pulse);
    animator->SetDefaultState("idle");
    // The presenter's side has to set the bool under this exact name, or the button stays in its
    // idle state.
    animator->OnBool("isLooping", true, "pulse");
    animator->OnBool("isLooping", false, "idle");
    return button;
}

// The scratch cover, under the picture in its frame, hidden until the mode starts.
// The price of the help the control sells, on a dark pill with a coin, at
// the control's corner (point of parent).
void PriceBadge(GameObject* parent, level::HintSlot slot, Vector2 point, Vector2 offset) {
    // As a child of the control the badge moves and hides with it. Its panel, coin and number all
    // ignore taps, so a tap on the badge isn't kept from the control beneath.
    GameObject* badge = theme::Element(parent, "Price", point, {96, 44});
    badge->transform.anchoredPosition = offset;
    theme::Panel(badge, theme::notice, 22)->raycastTarget = false;
    GameObject* coin = theme::Element(badge, "Coin", {0, 0.5f}, {34, 34});
    coin->transform.anchoredPosition = {22, 0};
    theme::Icon(coin, "UI/coin")->raycastTarget = false;
    Text* cost = theme::Label(badge, "cost", "", 26, theme::levelGold);
    // The label is stretched over the badge, so -40 leaves it 96 - 40 = 56 units wide, and the
    // shift of 18 moves it to the right, away from the coin's side.
    cost->gameObject()->transform.sizeDelta = {-40, 0};
    cost->gameObject()->transform.anchoredPosition = {18, 0};
    cost->raycastTarget = false;
    auto* price = badge->AddComponent<level::PriceBadge>();
    price->slot = slot;
    price->cost = cost;
}

// Copies the picture's placement once, so moving or resizing the picture later doesn't carry the
// cover along. Taking the picture's sibling index puts the cover just before it in drawing order:
// with the picture at 2, the cover becomes 2 and the picture 3.
GameObject* ScratchCover(GameObject* picture) {
    GameObject* cover = GameObject::Create("Cover", picture->parent());
    cover->transform = picture->transform;
    cover->SetSiblingIndex(picture->GetSiblingIndex());
    auto* image = cover->AddComponent<Image>();
    image->sprite = art::ScratchCover();
    image->raycastTarget = false;
    cover->SetActive(false);
    return cover;
}

}  // namespace

level::ModePresenter* AttachPresenter(GameType type, engine::GameObject* picture, const LevelSceneParts& parts) {
    switch (type) {
        case GameType::Pixel: {
            // Here and in the other cases the fields are filled after AddComponent returns, so a
            // presenter can't rely on them while it is being added.
            auto* pixels = picture->AddComponent<modes::PixelManager>();
            if (picture->parent()) {
                pixels->pixelateButton = ModeButton(picture);
                PriceBadge(pixels->pixelateButton->gameObject(), level::HintSlot::Pixelate, {0.5f, 1}, {0, 10});
            }
            pixels->buttonSprite = Resources::LoadSprite("UI/sharpen");
            return pixels;
        }
        case GameType::Erasure: {
            auto* erasure = picture->AddComponent<modes::ErasureManager>();
            if (picture->parent()) {
                // The cover has to exist before its price badge, which becomes its child and so
                // stays hidden until the cover is shown.
                erasure->erasureCanvas = ScratchCover(picture);
                // What a stretch of scratching costs, in the cover's corner.
                PriceBadge(erasure->erasureCanvas, level::HintSlot::Erasure, {1, 0}, {-62, 34});
            }
            return erasure;
        }
        case GameType::Planks: {
            auto* planks = picture->AddComponent<modes::PlanksManager>();
            if (picture->parent()) {
                planks->aimButton = ModeButton(picture);
                PriceBadge(planks->aimButton->gameObject(), level::HintSlot::Plank, {0.5f, 1}, {0, 10});
            }
            planks->buttonSprite = Resources::LoadSprite("UI/aim");
            return planks;
        }
        case GameType::ImageText: {
            auto* presenter = picture->AddComponent<modes::ImageTextManager>();
            presenter->textArea = parts.textArea;
            presenter->text = parts.text;
            return presenter;
        }
        case GameType::ChoseAnAnswer: {
            auto* presenter = picture->AddComponent<modes::ChoseAnAnswerManager>();
            presenter->textArea = parts.textArea;
            presenter->text = parts.text;
            presenter->uiManager = parts.screen;
            return presenter;
        }
        case GameType::FourImages: return picture->AddComponent<modes::FourPicturesPresenter>();
        case GameType::Default: break;
    }
    // A mode number outside the seven (content from outside) plays as the plain picture.
    return picture->AddComponent<modes::DefaultPresenter>();
}

// Call it with what AttachPresenter returned. The event is a static member, so the cast only
// decides whether to subscribe, not whose event it is. Other presenters, a null presenter and a
// null levelManager are passed over quietly.
void ConnectPresenter(level::ModePresenter* presenter, level::LevelManager* levelManager) {
    // A wrong pick spent on the second chance is recorded without a charge.
    if (dynamic_cast<modes::ChoseAnAnswerManager*>(presenter) && levelManager)
        modes::ChoseAnAnswerManager::mistakeHappend += engine::Bind(levelManager, &level::LevelManager::SetLevelState);
}

}  // namespace app
