/*
 * Moves letters between the pool and the answer slots without moving any tile: a placed tile stays
 * where it is, faded and inert, while the slot copies its text and identity. The slot's
 * letterReference points back at the tile, and clearing follows it to switch the tile on again.
 * The isLast flag marks the slot that ClearField empties next.
 */
#include "level/CommonLetters.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "sound/MusicManager.h"

namespace Common {

using level::Letter;
using level::LetterField;
using level::LevelManager;

namespace {

void PlayClip(engine::Component* on, const char* clip) {
    if (auto* animation = on->GetComponent<engine::Animation>()) animation->Play(clip);
}

void SetInteractable(Letter* letter, bool on) {
    if (auto* button = letter->GetComponent<engine::Button>()) button->interactable = on;
}

}  // namespace

void LetterClick(Letter* letter, const level::LetterFields& list) {
    if (LevelManager::isPaused || !letter) return;
    LetterField* slot = nullptr;
    for (const auto& field : list)
        if (field && field->isEmpty) {
            slot = field;
            break;
        }
    if (!slot) return;

    PlayClip(letter, "FadeOut");
    SetInteractable(letter, false);
    if (slot->text && letter->textField) slot->text->text = letter->textField->text;
    slot->identity = letter->identity;
    slot->isEmpty = false;
    slot->letterReference = letter;
    // The flag is taken from every slot first, so that only one carries it.
    for (const auto& field : list)
        if (field) field->isLast = false;
    slot->isLast = true;
    if (const auto* settings = level::LevelData::Settings(); settings && settings->removeCleaningButtons) {
        LevelManager::TryToEducate(content::ElementType::education_clear, slot->gameObject()->parent());
    }
    sound::MusicManager::Play("blup");
}

void Clear(LetterField* item) {
    if (!item || item->isEmpty) return;
    Letter* letter = item->letterReference;
    // Slots filled by a hint hold no reference, so they keep their letter here.
    if (!letter) return;
    PlayClip(letter, "FadeIn");
    if (item->text) item->text->text.clear();
    item->identity.clear();
    item->isEmpty = true;
    SetInteractable(letter, true);
    item->letterReference = nullptr;
    item->isLast = false;
}

void ClearAll(const level::LetterFields& list) {
    for (const auto& field : list)
        if (field && field->letterReference && !field->isLocked) Clear(field);
    sound::MusicManager::Play("delete");
}

void ClearField(const level::LetterFields& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        LetterField* field = list[i];
        if (!field || !field->isLast || !field->letterReference) continue;
        sound::MusicManager::Play("delete");
        Clear(field);
        // Clear has just dropped the flag, so it moves back one slot. That index is already behind
        // the loop, which is why one call takes back a single letter.
        if (i >= 1 && list[i - 1]) list[i - 1]->isLast = true;
    }
}

}  // namespace Common
