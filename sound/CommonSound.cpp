/*
 * Each click handler passes the manager's current flag and the matching setter to one shared
 * routine, which changes the button's look and then sets the opposite state.
 */
#include "sound/CommonSound.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sound/MusicManager.h"

namespace Common {

namespace {

// The colour step is not clamped, so two taps always restore the starting look.
void Toggle(engine::Button* button, bool on, void (sound::MusicManager::*set)(bool)) {
    sound::MusicManager* manager = sound::MusicManager::instance();
    if (!manager || !button) return;
    // A button without an Image still switches the sound; only the look is skipped.
    if (auto* image = button->GetComponent<engine::Image>()) {
        const engine::Color step(0, 0, 0, 0.5f);
        // From alpha 1, switching off gives 0.5 and switching on gives 1 again.
        image->color = on ? image->color - step : image->color + step;
    }
    (manager->*set)(!on);
}

}  // namespace

void MusicClick(engine::Button* button) {
    sound::MusicManager* manager = sound::MusicManager::instance();
    if (manager) Toggle(button, manager->isMusic, &sound::MusicManager::SetMusic);
}

void SoundsClick(engine::Button* button) {
    sound::MusicManager* manager = sound::MusicManager::instance();
    if (manager) Toggle(button, manager->isSounds, &sound::MusicManager::SetSound);
}

}  // namespace Common
