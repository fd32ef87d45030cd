/*
 * Compares the player's setting with the one last shown in every LateUpdate and touches the slash
 * and icon only when they differ.
 */
#include "ui/SwitchMark.h"

#include "engine/core/GameObject.h"
#include "sound/MusicManager.h"

namespace ui {

void SwitchMark::LateUpdate() {
    const sound::MusicManager* player = sound::MusicManager::instance();
    if (!player) return;
    const int on = (music ? player->isMusic : player->isSounds) ? 1 : 0;
    if (on == shown) return;
    shown = on;
    if (slash) slash->SetActive(on == 0);
    if (icon) icon->color.a = on ? 1.0f : 0.45f;
}

}  // namespace ui
