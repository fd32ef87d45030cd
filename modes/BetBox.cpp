/*
 * Writes the four configured stakes onto the bet labels, from which ChoseAnAnswerManager later
 * parses the amounts; without settings the labels stay unchanged.
 */
#include "modes/BetBox.h"

#include <string>

#include "level/LevelData.h"

namespace modes {

void BetBox::Awake() {
    const content::DataManagerSettings* s = level::LevelData::Settings();
    if (!s) return;
    const std::array<int32_t, 4> stakes{s->firstBet, s->secondBet, s->thirdBet, s->fourthBet};
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->text = std::to_string(stakes[i]);
}

}  // namespace modes
