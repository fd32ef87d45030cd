#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace promo {

// Hands the panels of a freshly loaded scene to the menu manager.
class Dev_PanelManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> moreGamesPanel;
    engine::Ref<engine::GameObject> gdprPanel;

protected:
    void OnEnable() override;
};

}  // namespace promo
