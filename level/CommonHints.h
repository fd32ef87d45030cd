#pragma once

#include <string>

#include "level/HintSlot.h"
#include "level/Letter.h"
#include "level/LetterCase.h"
#include "level/LetterField.h"

namespace engine {
class Button;
class GameObject;
}

// The paid helps on the letter board, the coin check and display, and the
// button looks the popups share.
namespace Common {

// True when the coins cover the hint's price; else "wrong" (when asked) and a
// refreshed coin display.
bool EnoughCoinsForHint(level::HintSlot hint);
bool EnoughCoinsForHint(level::HintSlot hint, bool isSoundNeeded);
// Clears the board, then reveals the next answer letter.
void RevealOneLetter(const level::LetterFields& fields, const level::Letters& letters, level::Graphemes& rightLetters);
// Locks the next answer letter into the first empty slot, consuming rightLetters.
// Returns whether a letter was revealed.
bool RevealLetter(const level::LetterFields& fields, const level::Letters& letters, level::Graphemes& rightLetters);
// Clears the board and takes most wrong letters out of the pool.
void RemoveWrongLetters(const level::LetterFields& fields, const level::Letters& letters,
                        const level::Graphemes& rightLetters);
// Reveals every remaining answer letter.
void SolveTask(const level::LetterFields& fields, const level::Letters& letters, level::Graphemes& rightLetters);
void SetCoinsText();
// The coin display pulses red: a help was wanted that the coins do not cover.
void ShowShortOfCoins();
// The label at "Image/cost" under object shows value.
void SetUpCost(engine::GameObject* object, int value);
void DisableButton(engine::Button* button);
void EnableButton(engine::Button* button);
// Toggles a button between white and its selected tint.
void ChangeColor(engine::Button* button);

}  // namespace Common
