#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "level/Letter.h"

namespace level {

class UIManager;

// One answer slot. It shows the pool letter placed in it (or a letter revealed
// by a hint, which locks it), marks the slot the delete button takes back next,
// and, on boards without cleaning buttons, clears the board on a sideways swipe.
class LetterField : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    // The swipe that clears the board is longer than this, in screen units.
    static constexpr float swipeLength = 200;

    engine::Ref<engine::Text> text;
    // The grapheme the slot holds, "" while it is empty.
    std::string identity;
    bool isEmpty = true;
    bool isLocked = false;
    bool isLast = false;
    bool isDragged = false;
    // The slot's fills, set by its template: open, locked by a hint (so a
    // revealed letter never looks like a typed one), and a wrong answer's flash.
    engine::Color openColor = engine::Color::White();
    engine::Color lockedColor = engine::Color::White();
    engine::Color wrongColor = engine::Color::White();
    engine::Ref<Letter> letterReference;
    // The screen whose board a swipe clears; set when the slot is made.
    engine::Ref<UIManager> screen;

    // Paints the slot as its state shows it, or in the wrong answer's flash.
    void Paint(bool wrong = false);

    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    bool RequiresRect() const override { return true; }
};

using LetterFields = std::vector<engine::Ref<LetterField>>;

}  // namespace level
