/*
 * Forwards the name, looking the player up afresh on each call.
 */
#include "level/PlaySound.h"

#include "ui/MusicManager.h"

namespace level {

void PlaySound(const std::string& name) {
    if (ui::MusicManager* player = ui::MusicManager::instance()) player->PlaySound(name);
}

}  // namespace level
