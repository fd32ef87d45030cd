#pragma once

#include <gtest/gtest.h>

#include "app/testing/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "modes/BetBox.h"
#include "modes/ChoseAnAnswerBox.h"
#include "modes/ChoseAnAnswerManager.h"

namespace testplay {

inline engine::Vector2 Centre(const engine::GameObject* o) { return engine::RectTransformUtility::ScreenRect(o).center(); }

// Plays the level's task to its end as a player would, with taps: the letters
// of the answer from the pool, or in the multiple choice the first stake, then
// the right (or a wrong) answer. Then waits for the result and its delayed
// buttons (the multiply offer comes after 1.7 s).
inline void FinishTask(app::Driver& d, bool win = true) {
    auto* screen = engine::Component::FindObjectOfType<level::UIManager>();
    ASSERT_NE(screen, nullptr);
    if (auto* choice = dynamic_cast<modes::ChoseAnAnswerManager*>(screen->presenter.get())) {
        if (modes::BetBox* box = choice->OpenBetBox()) {
            d.TapAt(Centre(box->buttons[0]->gameObject()->parent()));
            d.Frames(2);
            d.TapAt(Centre(box->betBut->gameObject()));
        }
        ASSERT_TRUE(d.RunUntil([&] { return choice->AnswersReady(); }, 5));
        d.Frames(2);
        engine::Button* pick = choice->rightAnswerButton;
        if (!win)
            for (const auto& label : choice->AnswerBox()->buttons) {
                auto* b = label ? label->gameObject()->parent()->GetComponent<engine::Button>() : nullptr;
                if (b && b != pick && b->gameObject()->activeInHierarchy()) {
                    pick = b;
                    break;
                }
            }
        ASSERT_NE(pick, nullptr);
        d.TapAt(Centre(pick->gameObject()));
    } else {
        for (const auto& grapheme : level::LevelManager::rightAnswerNoSpaces)
            for (const auto& ref : screen->letterList) {
                level::Letter* letter = ref;
                auto* button = letter ? letter->GetComponent<engine::Button>() : nullptr;
                if (!button || !button->interactable || letter->identity != grapheme) continue;
                d.TapAt(Centre(letter->gameObject()));
                break;
            }
    }
    d.Seconds(4);
    ASSERT_TRUE(d.IsActive("Canvas/Main/WinPopup")) << "the task ended";
}

}  // namespace testplay
