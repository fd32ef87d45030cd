/*
 * Shows a progress record and asks whether to adopt it. OnStart writes the coins and level lines,
 * then wires the buttons. Close serves both the no button and the back key registered in Awake.
 */
#include "ui/SavePopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/PopupMotion.h"
#include "sound/MusicManager.h"

namespace ui {

void SavePopup::Awake() { engine::BackKey::Add(gameObject(), engine::Bind(this, &SavePopup::Close)); }

void SavePopup::OnStart(const content::DataToSave& newData,
                        std::function<void(const content::DataToSave&)> saveFromGP) {
    if (coins) coins->text = std::to_string(newData.coinsCount);
    if (info) {
        size_t shown = 0;
        // Null records take no line and do not count towards maxLines. With 30 filled records, 24
        // lines are drawn and the last reads +6.
        for (const auto& record : newData.levelsInfo) {
            if (!record) continue;
            // A cloud copy is outside bytes: a huge list is summed up, not drawn.
            if (shown == maxLines) {
                info->text += "+" + std::to_string(newData.levelsInfo.size() - shown) + "\n";
                break;
            }
            info->text += record->directoryName + " " + std::to_string(record->currentLevel) + "\n";
            ++shown;
        }
    }
    if (no) no->onClick.AddListener(engine::Bind(this, &SavePopup::Close));
    // The lambda owns a copy of newData, since the click comes after OnStart has returned and the
    // reference may be gone.
    if (yes) yes->onClick.AddListener([data = newData, adopt = std::move(saveFromGP)] {
        sound::MusicManager::Play("blup");
        if (adopt) adopt(data);
    });
}

void SavePopup::Close() {
    sound::MusicManager::Play("blup");
    engine::PopupMotion::Dismiss(gameObject());
}

}  // namespace ui
