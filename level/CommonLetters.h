#pragma once

#include "level/Letter.h"
#include "level/LetterField.h"

// The letter board's operations on the pool and the answer slots.
namespace Common {

// Moves the letter into the first empty slot (nothing while the level is paused
// or when every slot is filled).
void LetterClick(level::Letter* letter, const level::LetterFields& list);
// Returns the slot's letter to the pool; revealed slots are left alone.
void Clear(level::LetterField* item);
// Returns every placed letter to the pool, then sounds "delete" once.
void ClearAll(const level::LetterFields& list);
// Takes back the last placed letter and marks the slot before it as the next.
void ClearField(const level::LetterFields& list);

}  // namespace Common
