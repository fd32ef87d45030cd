#pragma once

#include "content/ElementType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace ui {

// The game's name on the main menu in the player's language, in two parts: the
// first word large, the rest on the banner below it.
class MenuTitle : public engine::Component {
public:
    engine::Ref<engine::Text> first;
    engine::Ref<engine::Text> rest;
    content::ElementType key = content::ElementType::sharing_title;

protected:
    void Start() override;
};

}  // namespace ui
