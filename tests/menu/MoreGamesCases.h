#pragma once

#include <optional>
#include <string>

// What both menus do with the build's moreGamesUrl: left out, the maker's page
// opens; set, that page; empty, the menu shows no button for it ("" opened).
struct MoreGamesCase {
    std::optional<std::string> setting;
    std::string opened;
};

inline const MoreGamesCase moreGamesCases[] = {{std::nullopt, "https://example.com/more-games"},
                                               {"https://example.org/our-games", "https://example.org/our-games"},
                                               {"", ""}};
