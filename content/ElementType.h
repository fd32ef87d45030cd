/*
 * Gives the interface texts their numbers in two ranges: enumerators from 0 to 57 with slot 11
 * left empty, and constants from 100 up that are cast to the same enum. IsElementType accepts the
 * first range alone, while FindGameText searches gameTexts, which has rows for the second range
 * alone. LocalizedContent::GetLocalizedValue ties them together: it asks the loaded content file
 * first and falls back on the English wording found here. A new text of the second range therefore
 * needs both a constant and a row.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace content {

// Key of an interface text. Content files refer to texts by these numbers, so
// the numbering is fixed; 11 is reserved and no text of the game uses it.
enum class ElementType : int32_t {
    // Zero is a real text and also the key of a default-built LocalizationItem, so a zero key
    // cannot be read as "not set".
    play_button = 0,
    about_button = 1,
    quit_button = 2,
    back_button = 3,
    about_text = 4,
    locked_text = 5,
    reveal_a_letter = 6,
    remove_letters = 7,
    get_an_answer = 8,
    get_coins = 9,
    watch_ad_button = 10,
    // The jump from 10 leaves the reserved slot without a member. A cast of 11 is still a legal
    // value of the enum, so code that takes a number has to ask IsElementType.
    continue_button = 12,
    back_to_menu_button = 13,
    level_complete_header = 14,
    rate_text = 15,
    rate = 16,
    never = 17,
    later = 18,
    gdpr_consent_button = 19,
    personalized_ads_button = 20,
    ads_dialog = 21,
    yes = 22,
    no = 23,
    progress_header = 24,
    want_to_load = 25,
    gdpr_dialog1 = 26,
    gdpr_dialog2 = 27,
    confirm = 28,
    learn_more = 29,
    disclose_answer_1 = 30,
    disclose_answer_2 = 31,
    chanse_to_mistake = 32,
    sharing_text = 33,
    sharing_title = 34,
    sharing_button = 35,
    bet = 36,
    education_hints = 37,
    education_clear = 38,
    education_erasure = 39,
    education_pixelate_button = 40,
    education_pixelate_image = 41,
    education_aim_button = 42,
    education_aim_image = 43,
    education_description = 44,
    education_bet = 45,
    words_text = 46,
    words_btn = 47,
    stacks_text = 48,
    stacks_btn = 49,
    generalquiz_text = 50,
    generalquiz_btn = 51,
    merch_text = 52,
    merch_btn = 53,
    insta_text = 54,
    insta_btn = 55,
    reset_progress_title = 56,
    // A member added after this one needs elementTypeCount raised with it; otherwise IsElementType
    // refuses it, since 58 < 58 is false.
    reset_progress_text = 57,
};

// Number of slots, the reserved one included (values 0 to 57).
inline constexpr int32_t elementTypeCount = 58;
inline constexpr int32_t reservedElementType = 11;

// True for the values that name a text (0 to 57 except the reserved 11).
inline constexpr bool IsElementType(int64_t value) {
    // The parameter is 64 bits wide so that a number can be tested before it is narrowed:
    // 4294967296 cut to 32 bits would be 0 and pass for play_button. The game's own texts fail the
    // test too, as 100 is not below 58.
    return value >= 0 && value < elementTypeCount && value != reservedElementType;
}

// Interface texts this game adds to the build's numbered ones. They count from
// 100, so the numbers above keep their meaning; a content file without one
// shows its English wording.
inline constexpr ElementType locked_hint = static_cast<ElementType>(100);
// These casts are well defined because the enum fixes int32_t as its underlying type. They are not
// enumerators, so a switch that lists the enum's members does not cover them.
inline constexpr ElementType category_complete = static_cast<ElementType>(101);
inline constexpr ElementType unlocked_label = static_cast<ElementType>(102);
inline constexpr ElementType share_saved = static_cast<ElementType>(103);
inline constexpr ElementType share_copied = static_cast<ElementType>(104);
inline constexpr ElementType lose_header = static_cast<ElementType>(105);
inline constexpr ElementType progress_up_to_date = static_cast<ElementType>(106);
inline constexpr ElementType link_copied = static_cast<ElementType>(107);
inline constexpr ElementType games_need_connection = static_cast<ElementType>(108);
inline constexpr ElementType language_title = static_cast<ElementType>(109);
inline constexpr ElementType cloud_unreachable = static_cast<ElementType>(110);
// Numbers 112 to 119 name no text, and FindGameText returns null for them.
inline constexpr ElementType cloud_not_saved = static_cast<ElementType>(111);
// The daily gift, the player's record of play and its rows.
inline constexpr ElementType daily_gift_title = static_cast<ElementType>(120);
// Its wording carries the mark {0}, the only one in gameTexts. A content file's wording replaces
// the English one whole, so a translation has to carry the mark as well.
inline constexpr ElementType daily_gift_day = static_cast<ElementType>(121);
inline constexpr ElementType daily_gift_take = static_cast<ElementType>(122);
inline constexpr ElementType daily_gift_ready = static_cast<ElementType>(123);
inline constexpr ElementType stats_title = static_cast<ElementType>(124);
inline constexpr ElementType stats_solved = static_cast<ElementType>(125);
inline constexpr ElementType stats_hints = static_cast<ElementType>(126);
inline constexpr ElementType stats_earned = static_cast<ElementType>(127);
inline constexpr ElementType stats_spent = static_cast<ElementType>(128);
inline constexpr ElementType stats_streak = static_cast<ElementType>(129);
inline constexpr ElementType stats_time = static_cast<ElementType>(130);
// The mode texts follow the order of GameType's values, so 131 plus the mode gives the text:
// Planks is 3 and mode_planks is 134. Keep both lists in step when a mode is added.
inline constexpr ElementType mode_default = static_cast<ElementType>(131);
inline constexpr ElementType mode_pixel = static_cast<ElementType>(132);
inline constexpr ElementType mode_erasure = static_cast<ElementType>(133);
inline constexpr ElementType mode_planks = static_cast<ElementType>(134);
inline constexpr ElementType mode_text = static_cast<ElementType>(135);
inline constexpr ElementType mode_choice = static_cast<ElementType>(136);
inline constexpr ElementType mode_four = static_cast<ElementType>(137);
inline constexpr ElementType hint_reveal_letter = static_cast<ElementType>(138);
inline constexpr ElementType hint_remove_letters = static_cast<ElementType>(139);
inline constexpr ElementType hint_solve = static_cast<ElementType>(140);
inline constexpr ElementType hint_sharpen = static_cast<ElementType>(141);
inline constexpr ElementType hint_plank = static_cast<ElementType>(142);
inline constexpr ElementType hint_scratch = static_cast<ElementType>(143);
inline constexpr ElementType hint_remove_one = static_cast<ElementType>(144);
inline constexpr ElementType hint_remove_two = static_cast<ElementType>(145);
inline constexpr ElementType hint_second_chance = static_cast<ElementType>(146);
inline constexpr ElementType stats_button = static_cast<ElementType>(147);

// The views own nothing. The rows below point at string literals, which live as long as the
// program; a row built from a temporary string would be left dangling.
struct GameText {
    ElementType key;
    std::string_view name;
    // Used when the loaded content file has no entry for key.
    std::string_view english;
};
// Lookup goes by key, so the order of the rows does not matter. A constant without a row still
// compiles, but GetLocalizedValue then answers "no value" for it unless the content file has the
// text.
inline constexpr GameText gameTexts[] = {
    {locked_hint, "locked_hint", "Finish the open categories to unlock this one"},
    {category_complete, "category_complete", "Category complete!"},
    {unlocked_label, "unlocked_label", "Unlocked:"},
    {share_saved, "share_saved", "Picture saved \u2014 share it with a friend"},
    {share_copied, "share_copied", "Picture saved and message copied to the clipboard \u2014 paste it to a friend"},
    {lose_header, "lose_header", "NOT QUITE"},
    {progress_up_to_date, "progress_up_to_date", "Your progress is up to date"},
    {link_copied, "link_copied", "Could not open a browser; the address is copied"},
    {games_need_connection, "games_need_connection", "Other games need a connection"},
    {language_title, "language_title", "Language"},
    {cloud_unreachable, "cloud_unreachable", "The cloud folder cannot be reached; your progress stays on this computer"},
    {cloud_not_saved, "cloud_not_saved", "Your progress could not be copied to the cloud folder"},
    {daily_gift_title, "daily_gift_title", "Daily gift"},
    {daily_gift_day, "daily_gift_day", "Day {0} in a row"},
    {daily_gift_take, "daily_gift_take", "Take"},
    {daily_gift_ready, "daily_gift_ready", "Your daily gift is ready"},
    {stats_title, "stats_title", "Your record"},
    {stats_solved, "stats_solved", "Tasks solved"},
    {stats_hints, "stats_hints", "Hints bought"},
    {stats_earned, "stats_earned", "Coins earned"},
    {stats_spent, "stats_spent", "Coins spent"},
    {stats_streak, "stats_streak", "Longest daily streak"},
    {stats_time, "stats_time", "Time played"},
    {mode_default, "mode_default", "Letters"},
    {mode_pixel, "mode_pixel", "Sharpen the picture"},
    {mode_erasure, "mode_erasure", "Scratch the cover"},
    {mode_planks, "mode_planks", "Behind the planks"},
    {mode_text, "mode_text", "Picture and text"},
    {mode_choice, "mode_choice", "Choose an answer"},
    {mode_four, "mode_four", "Four pictures"},
    {hint_reveal_letter, "hint_reveal_letter", "Letters revealed"},
    {hint_remove_letters, "hint_remove_letters", "Letters removed"},
    {hint_solve, "hint_solve", "Answers shown"},
    {hint_sharpen, "hint_sharpen", "Sharpenings"},
    {hint_plank, "hint_plank", "Planks shot"},
    {hint_scratch, "hint_scratch", "Covers scratched"},
    {hint_remove_one, "hint_remove_one", "One wrong answer removed"},
    {hint_remove_two, "hint_remove_two", "Two wrong answers removed"},
    {hint_second_chance, "hint_second_chance", "Second chances"},
    {stats_button, "stats_button", "Record"},
};

// The game's own text of key, or none.
inline constexpr const GameText* FindGameText(ElementType key) {
    // A plain scan is enough for a table this small and keeps the function usable in constant
    // expressions. The first match wins, so a second row with the same key would not be reached.
    // The pointer leads into the table and stays valid for the whole run.
    for (const GameText& t : gameTexts)
        if (t.key == key) return &t;
    // The numbered texts end here too: play_button has no row, so a caller must test the result
    // before using it.
    return nullptr;
}

// The member's name as written above ("play_button"), or "" for the reserved slot.
std::string_view ElementTypeName(ElementType key);

}  // namespace content
