/*
 * Turns the server's text into records and weeds out store links that cannot be used. Parse checks
 * the size first, then cuts the lines and deals them out by line number. DropBadStoreLinks works
 * on that result in a separate call, so a caller that wants vetted links has to make it.
 */
#include "promo/PromotionList.h"

#include <algorithm>

#include "engine/platform/LinkOpener.h"

namespace promo {

std::optional<PromotionList> PromotionList::Parse(std::string_view text, int32_t maxRecords, std::string* error) {
    const std::size_t limit = static_cast<std::size_t>(std::max<int32_t>(0, maxRecords));
    // Counted before anything is copied: a refused list costs no memory.
    const std::size_t lineCount = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    // Rounds up, so an incomplete last record counts: 4 lines give (4 + 2) / 3 = 2. Empty text is
    // one line and one record, which a limit of 0 refuses.
    const std::size_t records = (lineCount + 2) / 3;
    if (records > limit) {
        if (error)
            *error = "Promotion list refused: " + std::to_string(records) + " records, more than the limit of " +
                     std::to_string(limit);
        return std::nullopt;
    }
    PromotionList list;
    list.lines.reserve(lineCount);
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find('\n', from);
        list.lines.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    // The three lists may differ in length: 4 lines give 2 pictures but 1 link and 1 name.
    for (std::size_t i = 0; i < list.lines.size(); ++i) {
        switch (i % 3) {
            case 0: list.imageUrls.push_back(list.lines[i]); break;
            case 1: list.appUrls.push_back(list.lines[i]); break;
            default: list.names.push_back(list.lines[i]); break;
        }
    }
    return list;
}

std::vector<std::string> PromotionList::DropBadStoreLinks() {
    std::vector<std::string> dropped;
    for (std::size_t k = 0; k < appUrls.size(); ++k) {
        std::string& link = appUrls[k];
        if (link.empty()) continue;
        std::string why;
        if (link.size() > maxStoreLinkBytes) {
            why = std::to_string(link.size()) + " bytes, longer than " + std::to_string(maxStoreLinkBytes);
        } else if (!engine::LinkOpener::IsSafeLink(link)) {
            why = "not an http or https link";
        } else {
            continue;
        }
        dropped.push_back("Promotion list: the store link of record " + std::to_string(k) + " is dropped (" + why + ")");
        // Emptied, not erased, so index k still means the same record in every list.
        link.clear();
    }
    return dropped;
}

}  // namespace promo
