/*
 * Gives a button a click action that plays a sound and opens policyLink, looking the settings up
 * at each click; a null button is skipped.
 */
#include "ui/PolicyLink.h"

#include "engine/platform/LinkOpener.h"
#include "sound/MusicManager.h"
#include "ui/MenuData.h"

namespace ui {

void WirePolicyLink(const engine::Ref<engine::Button>& button) {
    if (!button) return;
    button->onClick.AddListener([] {
        sound::MusicManager::Play("blup");
        if (const content::DataManagerSettings* settings = MenuData::Settings())
            engine::LinkOpener::OpenURL(settings->adsSettings.policyLink);
    });
}

}  // namespace ui
