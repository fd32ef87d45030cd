/*
 * Attaches a click listener that reads the policy link at click time; without a button or a data
 * manager no link is opened.
 */
#include "ui/PolicyLink.h"

#include "content/DataManager.h"
#include "engine/platform/LinkOpener.h"
#include "sound/MusicManager.h"

namespace ui {

void WirePolicyLink(const engine::Ref<engine::Button>& button) {
    if (!button) return;
    button->onClick.AddListener([] {
        sound::MusicManager::Play("blup");
        if (content::DataManager* data = content::DataManager::Instance())
            engine::LinkOpener::OpenURL(data->adsSettings.policyLink);
    });
}

}  // namespace ui
