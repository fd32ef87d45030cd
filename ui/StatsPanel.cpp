/*
 * Turns the player's record into rows of text and shows them in a card sized to fit. Show collects
 * the game modes of the loaded categories, Lines builds the rows from them and the record without
 * touching the scene, and addRow creates each one. The rows are rebuilt at every Show.
 */
#include "ui/StatsPanel.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "ui/MenuData.h"

namespace ui {

namespace {
using content::ElementType;

// Indexed by mode number, so the order here must match the GameType values.
constexpr ElementType modeKeys[content::gameTypeCount] = {
    content::mode_default, content::mode_pixel, content::mode_erasure, content::mode_planks,
    content::mode_text,    content::mode_choice, content::mode_four};
// Indexed by hint kind, in the same order as the counts in PlayerStats::hints.
constexpr ElementType hintKeys[content::hintKindCount] = {
    content::hint_reveal_letter, content::hint_remove_letters, content::hint_solve,
    content::hint_sharpen,       content::hint_plank,          content::hint_scratch,
    content::hint_remove_one,    content::hint_remove_two,     content::hint_second_chance};
}  // namespace

std::vector<StatsPanel::Line> StatsPanel::Lines(const content::PlayerStats& stats, const std::vector<int32_t>& modes) {
    std::vector<Line> lines;
    lines.push_back({content::stats_solved, std::to_string(stats.SolvedInAll()), true});
    // Every mode the build has, in the modes' order, and any other the record holds.
    for (int32_t mode = 0; mode < content::gameTypeCount; ++mode) {
        const int32_t solved = stats.solved[static_cast<size_t>(mode)];
        const bool inBuild = std::find(modes.begin(), modes.end(), mode) != modes.end();
        // With modes {0} and solved counts 5, 0, 2, modes 0 and 2 get rows and mode 1 gets none.
        if (inBuild || solved > 0) lines.push_back({modeKeys[mode], std::to_string(solved)});
    }
    lines.push_back({content::stats_hints, std::to_string(stats.HintsInAll()), true});
    for (int kind = 0; kind < content::hintKindCount; ++kind) {
        const int32_t bought = stats.hints[static_cast<size_t>(kind)];
        if (bought > 0) lines.push_back({hintKeys[kind], std::to_string(bought)});
    }
    lines.push_back({content::stats_earned, std::to_string(stats.coinsEarned), true});
    lines.push_back({content::stats_spent, std::to_string(stats.coinsSpent), true});
    lines.push_back({content::stats_streak, std::to_string(stats.longestStreak), true});
    lines.push_back({content::stats_time, HoursAndMinutes(stats.secondsPlayed), true});
    return lines;
}

std::string StatsPanel::HoursAndMinutes(int32_t seconds) {
    // Negative time counts as 0, and leftover seconds are dropped: 359 gives 5 minutes, "0:05",
    // and 45640 gives 760 minutes, "12:40".
    const int32_t minutes = std::max(seconds, 0) / 60;
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", minutes / 60, minutes % 60);
    return text;
}

void StatsPanel::Show() {
    const content::LocalizedContent* texts = MenuData::Content();
    const content::PlayerStats* stats = MenuData::Stats();
    // Checked before the old rows are touched, so a failed Show leaves the panel as it was.
    if (!panel || !rows || !addRow || !texts || !stats) return;
    // The old rows go at the end of the frame; hidden now, they take no room meanwhile.
    for (engine::GameObject* row : rows->children()) {
        row->SetActive(false);
        engine::Object::Destroy(row);
    }
    // Categories may repeat a mode; Lines only asks whether a mode is present, so duplicates add
    // no rows.
    std::vector<int32_t> modes;
    for (const auto& category : texts->levelsData) modes.push_back(static_cast<int32_t>(category.gameType));
    const std::vector<Line> lines = Lines(*stats, modes);
    for (const Line& line : lines) addRow(rows.get(), texts->GetLocalizedValue(line.key), line.value, line.heading);
    // Heading rows count the same as the others: 10 lines of 30 with a margin of 40 make a card
    // 340 high.
    if (card) card->transform.sizeDelta.y = cardMargin + rowHeight * static_cast<float>(lines.size());
    panel->SetActive(true);
}

void StatsPanel::Hide() {
    if (panel) panel->SetActive(false);
}

}  // namespace ui
