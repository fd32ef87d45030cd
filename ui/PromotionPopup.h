#pragma once

#include <string>

#include "content/DataManagerSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace ui {

// One of the small dialogs the task screen opens at some levels, each asking
// the player to visit one link: rate the game, or one of the maker's other
// pages. Going pays 250 coins and, like "never", stops the popup for good;
// "later" (or the back key) lets it come back at its next level. The six
// popups differ only in their texts, their preference key and their link.
class PromotionPopup : public engine::Component {
public:
    engine::Ref<engine::Button> later;
    engine::Ref<engine::Button> never;
    engine::Ref<engine::Button> go;
    // The preference that silences this popup ("rate", "promo_words", ...).
    std::string key;
    // The build setting with this popup's link.
    std::string content::DataManagerSettings::*link = &content::DataManagerSettings::appUrl;
    // The link, read from the build when the popup opens.
    std::string appUrl;

    // The go action: silenced for good, 250 coins, the link opened.
    void RateApp();

    static constexpr int32_t reward = 250;

protected:
    void Awake() override;
    void Start() override;

private:
    void Never();
    void Close();
};

}  // namespace ui
