#pragma once

#include <string>

#include "content/ElementType.h"
#include "engine/core/Component.h"

namespace ui {

// A short message at the bottom of the screen, over everything the screen
// shows, in the game's theme (template "Toast"): what a tap says when it cannot
// do its job. It lets taps through and goes after a few seconds; a new one
// takes the place of the one still showing.
//
//     ui::Toast::Show(content::progress_up_to_date);
class Toast : public engine::Component {
public:
    // How long a message stays (game seconds).
    static constexpr float seconds = 2.5f;
    // Above the popups (0), the coin counter over them (1) and the pointer that points into one (7).
    static constexpr int sortingOrder = 10;

    // Shows text on the current screen (its canvas tagged "main_canvas"); logs it as well.
    static void Show(const std::string& text);
    // Shows the interface text of key in the current language.
    static void Show(content::ElementType key);

protected:
    void Awake() override;
};

}  // namespace ui
