#pragma once

#include <string>
#include <vector>

namespace content {

// A group of categories in the browser: its icon, its title (also its key) and
// the names of the categories it holds.
struct SubCategories {
    std::string iconName = "Name";
    std::string localizedTitle = "Localized Name";
    std::vector<std::string> subcategories{"subcategory 1", "subcategory 2"};
};

}  // namespace content
