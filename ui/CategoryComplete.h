#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ui {

// The short moment after a category's last task, over the category browser:
// the category's card with its last picture, the coins its tasks paid and the
// categories it unlocked. It lets taps through to the browser and goes by itself.
class CategoryComplete : public engine::Component {
public:
    // Set by the template; the card starts hidden.
    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> unlocked;

    // How long the moment stays.
    static constexpr float seconds = 3;

    // Fills the card for the finished category once the browser is built, then shows it.
    void Show(const std::string& category);
    // The coins the category's tasks pay: each its own reward, or the build's default.
    static int32_t CoinsOf(const std::string& category);

private:
    engine::Routine Run(std::string category);
};

}  // namespace ui
