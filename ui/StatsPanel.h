#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/ElementType.h"
#include "content/PlayerStats.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ui {

// The main menu's panel of the player's own record: tasks solved in all and by
// each mode of the build, hints bought in all and by each kind bought, coins
// earned and spent, the longest daily streak and the time played.
class StatsPanel : public engine::Component {
public:
    // One row: an interface text and its number; a heading row stands out, a
    // row under it is indented.
    struct Line {
        content::ElementType key;
        std::string value;
        bool heading = false;
    };
    // The rows of a record, for a build with modes (GameType numbers).
    static std::vector<Line> Lines(const content::PlayerStats& stats, const std::vector<int32_t>& modes);
    // Whole hours and minutes: "0:05", "12:40".
    static std::string HoursAndMinutes(int32_t seconds);

    // Set by the scene: the layer that holds the panel, the parent of the rows
    // and how a row is made under it.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> rows;
    // The card around the rows, which grows to hold them: its height beside
    // the rows, and each row's.
    engine::Ref<engine::GameObject> card;
    float cardMargin = 0;
    float rowHeight = 0;
    std::function<void(engine::GameObject* parent, const std::string& label, const std::string& value, bool heading)>
        addRow;

    // Fills the rows from the save and opens the panel.
    void Show();
    void Hide();
};

}  // namespace ui
