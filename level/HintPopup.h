#pragma once

#include <vector>

#include "content/ElementType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "level/ModePresenter.h"

namespace level {

// The hints popup: three paid hints (reveal a letter, remove the wrong letters,
// solve), a button that turns it to its rewarded-coins side, a share button when
// the build shares, and a character. It pauses the level while it is open; a tap
// outside its panel, the close button or the back key closes it.
class HintPopup : public engine::Component {
public:
    // [0], [1], [2]: the hint buttons; [3]: the rewarded-coins side.
    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Ref<engine::Button> share;
    // The presenter of the category's mode, set by the scene builder: it names
    // the helps the buttons sell and when they can be bought.
    engine::Ref<ModePresenter> presenter;

    // The popup wants its hint buttons wired and its prices shown.
    static inline engine::Event<HintPopup*> OnHintPopupClicked;
    // The next opening must refresh the prices (a bet was placed).
    static inline bool needRestart = false;

    // Gives the button's child "Text" the interface text of key.
    void ChangeButtonText(engine::Button* button, content::ElementType key);
    // Turns the three hint buttons off.
    void AllDisable();
    void Close();
    // Turns the card to its rewarded-coins side.
    void OfferCoins();

    static void ResetStatics();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace level
