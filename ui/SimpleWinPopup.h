#pragma once

#include "content/LocalizedText.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ui {

// The plain win popup of builds that want it: the answer, the reward, continue,
// and the optional description and reward-multiplying buttons. It is made for
// each completed task and fills itself when it is created.
class SimpleWinPopup : public engine::Component {
public:
    // Set by the template.
    engine::Ref<content::LocalizedText> header;
    engine::Ref<engine::Text> answer;
    engine::Ref<engine::Text> cost;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> description;
    engine::Ref<engine::Button> doubleCoins;

protected:
    void Awake() override;
};

}  // namespace ui
