#pragma once

#include <array>
#include <string>
#include <vector>

#include "Screens.h"

namespace bench {

// The promotion panel against a hostile server: a list of 300 records whose
// pictures are 4096 x 4096 PNGs of a few dozen KB each, and the next start with
// all of them in the cache. Each measurement runs in a child process of its own
// (named "promo-…"); PromoChild runs one, or returns nothing for another name.
Values PromoChild(const std::string& name);
// The rows of the table: figure, project, baseline, ratio, goal.
std::vector<std::array<std::string, 5>> PromoRows();

}  // namespace bench
