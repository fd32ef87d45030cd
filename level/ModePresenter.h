#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "content/DataManagerSettings.h"
#include "content/ElementType.h"
#include "content/LevelInfo.h"
#include "engine/core/Component.h"
#include "level/HintSlot.h"

namespace level {

// How a game mode presents its task. The level scene builder attaches one
// presenter for the category's mode to the task picture's object and hands it
// to the task screen, which asks it the few things that differ between modes
// and never looks at the mode itself. The defaults are those of the plain
// picture with a letter board; each mode overrides what it changes.
class ModePresenter : public engine::Component {
public:
    // The helps of the letter board, which the popup sells in the letter modes.
    static constexpr std::array<HintSlot, 3> letterHints{HintSlot::RevealLetter, HintSlot::RemoveLetters,
                                                         HintSlot::Solve};

    // The task screen has put the picture in place and picked the level colour;
    // data is the task's progress record, so a resumed task shows what was bought.
    virtual void OnStart(std::shared_ptr<content::LevelInfo> data) { (void)data; }

    // Whether the answer is spelled on the letter pool and slots. Without them the
    // screen builds no board, hides the cleaning buttons and checks no slots.
    virtual bool UsesLetterBoard() const { return true; }

    // The sprite shown instead of the task picture when the mode's task is a text
    // ("" for a plain white one), or nothing when the picture itself is shown.
    virtual std::optional<std::string> TextBackground(const content::DataManagerSettings& settings) const {
        (void)settings;
        return std::nullopt;
    }

    // The helps the hints popup's three buttons sell, in button order.
    virtual std::array<HintSlot, 3> PopupHints() const { return letterHints; }

    // The interface texts of the popup's three buttons when they are not the
    // letter hints' texts the popup is built with.
    virtual std::optional<std::array<content::ElementType, 3>> PopupHintTexts() const { return std::nullopt; }

    // Which of the popup's three helps can be bought now, given the task's
    // record; nothing leaves the buttons as they are.
    virtual std::optional<std::array<bool, 3>> PopupHintsOffered(const content::LevelInfo& record) const {
        (void)record;
        return std::nullopt;
    }

    // Whether the helps have a price yet; until then the popup shows 0.
    virtual bool PopupHintsPriced(const content::LevelInfo* record) const {
        (void)record;
        return true;
    }

    // The back key was pressed on the task screen with no popup open: true when
    // the mode took it (a live crosshair put away), so the level menu stays shut.
    virtual bool OnBackKey() { return false; }

    // A help of PopupHints the letter board does not carry out was paid for: the
    // mode applies it and returns what is to be recorded with it.
    virtual HintData ApplyHint(HintSlot slot) {
        (void)slot;
        return {};
    }
};

}  // namespace level
