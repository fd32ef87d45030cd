#include "ui/CommonConsent.h"

#include "content/DataManager.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "level/CommonHints.h"

namespace Common {

void HandleADconsent(bool state, engine::Button* yes, engine::Button* no) {
    content::DataManager* data = content::DataManager::Instance();
    if (!data) return;
    bool& nonpersonalized = data->adsSettings.nonpersonalizedAds;
    if (state == !nonpersonalized) return;
    if (state) {
        ChangeColor(yes);
        ChangeColor(no);
    } else {
        ChangeColor(no);
        ChangeColor(yes);
    }
    engine::Prefs::SetInt("gdpr", state ? 0 : 1);
    nonpersonalized = !state;
    if (requestAdsAtStart) requestAdsAtStart();
}

void WireADconsent(const engine::Ref<engine::Button>& yes, const engine::Ref<engine::Button>& no) {
    content::DataManager* data = content::DataManager::Instance();
    ChangeColor(data && data->adsSettings.nonpersonalizedAds ? no.get() : yes.get());
    if (yes) yes->onClick.AddListener([yes, no] { HandleADconsent(true, yes.get(), no.get()); });
    if (no) no->onClick.AddListener([yes, no] { HandleADconsent(false, yes.get(), no.get()); });
}

}  // namespace Common
