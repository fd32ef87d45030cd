#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace promo {

// The list of promoted apps as the server sends it: three lines per app
// (picture address, store link, name), records told apart only by their line
// number. A final line feed is one more, empty, line. It is outside input, so
// reading it never fails in any way but an error value.
struct PromotionList {
    std::vector<std::string> lines;
    std::vector<std::string> imageUrls;
    std::vector<std::string> appUrls;
    std::vector<std::string> names;

    // Records: one per picture line, so a list of 4 lines holds 2.
    int RecordCount() const { return static_cast<int>(imageUrls.size()); }

    // The longest store link kept; the preferences hold every one.
    static constexpr std::size_t maxStoreLinkBytes = 2048;

    // Empties every store link that is longer than maxStoreLinkBytes or not a
    // plain http or https link; one line per link emptied, saying why.
    std::vector<std::string> DropBadStoreLinks();

    // Splits text at each line feed; a list of more than maxRecords records is
    // refused with the reason in error ("Promotion list refused: ...").
    static std::optional<PromotionList> Parse(std::string_view text, int32_t maxRecords, std::string* error = nullptr);
};

}  // namespace promo
