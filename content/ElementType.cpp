/*
 * Turns an interface text's number into its name by using the number as an index into a fixed
 * table, with an empty result for numbers that have no name there.
 */
#include "content/ElementType.h"

#include <array>

namespace content {

std::string_view ElementTypeName(ElementType key) {
    // A name's position is its enum value, so the order must follow the enum; the empty string at
    // 11 holds the reserved place and keeps continue_button at 12.
    static constexpr std::array<std::string_view, elementTypeCount> names = {
        "play_button", "about_button", "quit_button", "back_button", "about_text",
        "locked_text", "reveal_a_letter", "remove_letters", "get_an_answer", "get_coins",
        "watch_ad_button", "", "continue_button", "back_to_menu_button",
        "level_complete_header", "rate_text", "rate", "never", "later",
        "gdpr_consent_button", "personalized_ads_button", "ads_dialog", "yes", "no",
        "progress_header", "want_to_load", "gdpr_dialog1", "gdpr_dialog2", "confirm",
        "learn_more", "disclose_answer_1", "disclose_answer_2", "chanse_to_mistake",
        "sharing_text", "sharing_title", "sharing_button", "bet", "education_hints",
        "education_clear", "education_erasure", "education_pixelate_button",
        "education_pixelate_image", "education_aim_button", "education_aim_image",
        "education_description", "education_bet", "words_text", "words_btn",
        "stacks_text", "stacks_btn", "generalquiz_text", "generalquiz_btn", "merch_text",
        "merch_btn", "insta_text", "insta_btn", "reset_progress_title",
        "reset_progress_text",
    };
    auto index = static_cast<int32_t>(key);
    // locked_hint, at 100, lies past the table and gives an empty name here.
    if (index < 0 || index >= elementTypeCount) return {};
    return names[static_cast<size_t>(index)];
}

}  // namespace content
