#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "level/Letter.h"
#include "level/LetterCase.h"

namespace level {
class UIManager;
}

namespace app {

// The pool tiles that spell letters in order, each tile once, as a player taps
// them into the slots; empty when the pool cannot spell them.
level::Letters PoolTilesSpelling(const level::UIManager& screen, const level::Graphemes& letters);

// `picture-quiz autoplay [--assets DIR] [--data-dir DIR] [--language L]
// [--category NAME] [--strict]`: boots the game headless and plays it like a
// player, through the menu, the browser and the level's letter taps, solving
// every task of every category it can open (those that open on the way too),
// from the progress already in the data folder. Prints a line per category,
// then why each unfinished category stayed so, the warnings the game logged,
// and last `autoplay: N of M tasks solved`. A release gate: returns 0 only when
// every task of the build is solved (and, with --strict, nothing was warned);
// 1 otherwise, with the reason of a stop (a missing picture, an answer the pool
// cannot spell, an error in the log, a stuck screen) on the error stream.
int RunAutoplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
