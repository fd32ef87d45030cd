/*
 * Covers the picture with a grid of plank objects and removes them by shots. OnStart builds the
 * planks, reapplies the saved removals and then sets up one of two inputs: direct taps, or an aim
 * button that alternates between StartAiming and Shoot. Both inputs end in a plank's onClick,
 * which calls HitPlank, where the coin check, the removal and the hint event happen. A plank's
 * state is whether its image is enabled, and planksOppened keeps the removal order that is handed
 * on with each event.
 */
#include "modes/PlanksManager.h"

#include <algorithm>

#include "content/CommonResources.h"
#include "content/ElementType.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/LayoutGroup.h"
#include "level/CommonHints.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "modes/AimHandler.h"
#include "modes/ModeControls.h"
#include "sound/MusicManager.h"

namespace modes {

using engine::GameObject;
using engine::Vector2;
using level::HintSlot;
using level::LevelManager;

namespace {
// More planks than this would not be a picture any more, and a setting from
// outside must not create millions of objects.
constexpr int32_t maxGridSize = 20;
const engine::Color aimingTint = engine::Color::FromBytes(255, 90, 90);
}  // namespace

// Later code tests each template before use: with none, OnStart lays no planks, HitPlank shows no
// puff and StartAiming returns at once.
void PlanksManager::Awake() {
    puffPrefab = Common::CreateFromPrefab("Puff");
    plankPrefab = Common::CreateFromPrefab("Plank");
    aimPrefab = Common::CreateFromPrefab("Aim");
}

void PlanksManager::OnStart(std::shared_ptr<content::LevelInfo> data) {
    const content::DataManagerSettings* settings = level::LevelData::Settings();
    if (settings) {
        isMovingAimType = settings->isMovingAimType;
        // The lower limit keeps the cell size division below away from zero; the upper one caps
        // the grid at 20 x 20 = 400 planks.
        gridSize = std::clamp(settings->gridSize, 1, maxGridSize);
    }
    const bool removeButtons = settings && settings->removeCleaningButtons;
    taskImage = gameObject()->GetComponent<engine::Image>();

    // The picture's touch area, on a layer of its own so that shots only find planks.
    GameObject* picture = gameObject();
    picture->layer = pictureLayer;
    auto* box = picture->GetComponent<engine::BoxCollider2D>();
    if (!box) box = picture->AddComponent<engine::BoxCollider2D>();
    const Vector2 size = picture->RectSize();
    const Vector2 lo = picture->RectMin();
    box->size = size;
    // The offset is the rectangle's centre. With a minimum corner of (-300, -200) and a size of
    // 600 x 400 it comes to (0, 0).
    box->offset = lo + size / 2;
    // The two bounds are opposite corners of the picture in world space and limit the crosshair's
    // path. The maximum corner is pulled in by 0.2 on both axes; at a screen ratio of 2 or more
    // the minimum corner also moves in by 0.2 and the maximum one by 0.4 in total.
    leftBounds = picture->TransformPoint({lo.x, lo.y, 0}).xy();
    rightBounds = picture->TransformPoint({lo.x + size.x, lo.y + size.y, 0}).xy() - Vector2{0.2f, 0.2f};
    if (Common::CheckScreenRatio() >= 2) {
        leftBounds += Vector2{0.2f, 0.2f};
        rightBounds -= Vector2{0.2f, 0.2f};
    }

    // The planks lie in a grid of their own over the picture, in layout order.
    GameObject* holder = GameObject::Create("Planks", picture);
    holder->transform.Stretch();
    auto* grid = holder->AddComponent<engine::GridLayoutGroup>();
    // A picture 600 wide with a gridSize of 5 gets cells 120 wide.
    const Vector2 cell = size / static_cast<float>(gridSize);
    grid->cellSize = cell;
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = gridSize;
    grid->childAlignment = engine::TextAnchor::MiddleCenter;
    engine::Ref<PlanksManager> self(this);
    for (int i = 0; i < gridSize * gridSize && plankPrefab; ++i) {
        GameObject* plank = engine::Object::Instantiate(plankPrefab, holder);
        plank->name = "Plank " + std::to_string(i);
        plank->transform.sizeDelta = cell;
        // Neighbours overlap, so a shot on a seam still finds a plank.
        auto* collider = plank->AddComponent<engine::BoxCollider2D>();
        collider->size = cell + Vector2{5, 5};
        planks.emplace_back(plank);
        auto* button = plank->GetComponent<engine::Button>();
        if (!button) continue;
        // i is captured by value, so each button keeps its own plank number, which must match the
        // plank's index in planks.
        button->onClick.AddListener([self, i] {
            if (self) self->HitPlank(i);
        });
        if (isMovingAimType) {
            // In crosshair mode a tap must not fire at a plank. Shoot still can, because it
            // invokes onClick directly without asking for interactable.
            button->interactable = false;
            if (removeButtons)
                if (auto* image = plank->GetComponent<engine::Image>()) image->raycastTarget = false;
        }
    }
    if (data && data->openedPlanks) {
        for (int32_t number : *data->openedPlanks) {
            // Numbers from a save that name no plank (or one twice) are dropped.
            if (number < 0 || number >= static_cast<int32_t>(planks.size()) || !PlankShown(number)) continue;
            // Only the image is switched off. The object stays in the holder, so numbers and
            // positions of the other planks do not change, and a repeated number then fails
            // PlankShown.
            if (auto* image = planks[static_cast<size_t>(number)]->GetComponent<engine::Image>()) image->SetEnabled(false);
            planksOppened.push_back(number);
        }
    }

    if (!isMovingAimType) {
        // Planks are tapped directly: the aim button would do nothing.
        HideControl(aimButton);
        // Everything below concerns the aim button, so tap mode leaves it without a listener.
        return;
    }
    if (removeButtons) {
        HideControl(aimButton);
        aimButton = MakePictureButton(picture);
        // Tells StartAiming and ResetAimButtonLook to leave the tint alone, as it would colour the
        // whole picture.
        pictureIsButton = true;
        LevelManager::TryToEducate(content::ElementType::education_aim_image, picture);
    } else if (aimButton) {
        if (buttonSprite)
            if (auto* image = aimButton->GetComponent<engine::Image>()) image->sprite = buttonSprite;
        aimButton->gameObject()->transform.sizeDelta += Vector2{50, 50};
        LevelManager::TryToEducate(content::ElementType::education_aim_button, aimButton->gameObject());
    }
    if (aimButton) {
        aimButton->onClick.RemoveAllListeners();
        aimButton->onClick.AddListener([self] {
            if (self) self->HandleAimButton();
        });
    }
}

bool PlanksManager::PlankShown(int number) const {
    if (number < 0 || number >= static_cast<int>(planks.size()) || !planks[static_cast<size_t>(number)]) return false;
    auto* image = planks[static_cast<size_t>(number)]->GetComponent<engine::Image>();
    return image && image->enabled();
}

void PlanksManager::HitPlank(int number) {
    if (number < 0 || number >= static_cast<int>(planks.size())) return;
    // Checked before anything changes, so without enough coins the plank stays and no event is
    // sent.
    if (!Common::EnoughCoinsForHint(HintSlot::Plank)) return;
    if (PlankShown(number)) {
        GameObject* plank = planks[static_cast<size_t>(number)];
        plank->GetComponent<engine::Image>()->SetEnabled(false);
        planksOppened.push_back(number);
        if (puffPrefab) {
            // The puff hangs on the picture rather than on the plank and is removed after two
            // seconds.
            GameObject* puff = engine::Object::Instantiate(puffPrefab, plank->position(), gameObject());
            for (auto* particles : puff->GetComponentsInChildren<engine::ParticleSystem>(true))
                particles->startColor = level::UIManager::levelColor;
            engine::Object::Destroy(puff, 2);
        }
        sound::MusicManager::Play("shot");
    } else {
        sound::MusicManager::Play("miss");
    }
    // Sent for a hit and also for a plank that was already gone, with the full list of removed
    // planks each time.
    level::UIManager::HintEvent(HintSlot::Plank, planksOppened);
}

void PlanksManager::HandleAimButton() {
    if (isAiming)
        Shoot();
    else
        StartAiming();
}

void PlanksManager::StartAiming() {
    if (!aimPrefab || !gameObject()->parent()) return;
    sound::MusicManager::Play("startAim");
    isAiming = true;
    // The crosshair starts at the minimum y of the bounds, at a random x between them.
    const Vector2 start{engine::Random::Range(leftBounds.x, rightBounds.x), leftBounds.y};
    // Created under the picture's parent, which is why a picture without a parent cannot start
    // aiming.
    aimGo = engine::Object::Instantiate(aimPrefab, {start.x, start.y, 0}, gameObject()->parent());
    if (auto* handler = aimGo->GetComponent<AimHandler>()) handler->OnStart(leftBounds, rightBounds);
    if (!pictureIsButton && aimButton) {
        if (auto* image = aimButton->GetComponent<engine::Image>()) image->color = aimingTint;
        if (auto* animator = aimButton->GetComponent<engine::Animator>()) animator->SetBool("isLooping", true);
    }
}

void PlanksManager::Shoot() {
    // Cleared before the plank's listener runs, so code reached from HintEvent already finds
    // aiming ended.
    isAiming = false;
    engine::Button* target = nullptr;
    if (aimGo) {
        // The aim point comes from the crosshair's handler if it has one, otherwise from the
        // object's own position.
        const Vector2 at = aimGo->GetComponent<AimHandler>() ? aimGo->GetComponent<AimHandler>()->Point()
                                                              : aimGo->position().xy();
        if (auto* hit = engine::Physics2D::OverlapPoint(at, engine::LayerMask::Default))
            target = hit->GetComponent<engine::Button>();
    }
    // A shot that finds no plank has nothing to pay for.
    if (target)
        target->onClick.Invoke();
    else
        sound::MusicManager::Play("miss");
    if (aimGo) engine::Object::Destroy(aimGo.get());
    aimGo.reset();
    ResetAimButtonLook();
}

// Ends aiming without invoking any plank, so neither HitPlank nor its hint event is reached.
void PlanksManager::StopAiming() {
    isAiming = false;
    if (aimGo) engine::Object::Destroy(aimGo.get());
    aimGo.reset();
    ResetAimButtonLook();
}

void PlanksManager::ResetAimButtonLook() {
    if (pictureIsButton || !aimButton) return;
    if (auto* animator = aimButton->GetComponent<engine::Animator>()) animator->SetBool("isLooping", false);
    if (auto* image = aimButton->GetComponent<engine::Image>()) image->color = engine::Color::White();
}

bool PlanksManager::OnBackKey() {
    // False reports that there was no crosshair to take away; true is returned only after one was.
    if (!isAiming) return false;
    StopAiming();
    return true;
}

void PlanksManager::Update() {
    if (isMovingAimType && !LevelManager::isPaused && engine::Input::GetKeyDown(controlKey)) PressControl(aimButton);
}

}  // namespace modes
