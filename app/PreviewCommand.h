#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `picture-quiz preview [--assets DIR] [--data-dir DIR] --category NAME
// [--task N|all] [--screen WxH] [--language L] --out FILE.png|DIR`: draws the
// level screen of a task as a player sees it once its opening animations are
// over, with what the data folder's save bought for it (sharpenings, removed
// planks, the scratch mask). The data folder is read from a copy, so a preview
// never changes a player's progress. Returns 0, 1 with the reason on an unknown
// category or task or a failed write, 2 on a malformed command line.
int RunPreview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
