/*
 * Carries out the board's helps, checks prices against the balance and switches button looks. The
 * helps first return the player's letters to the pool through ClearAll, then match pool tiles
 * against rightLetters, the part of the answer still to be revealed. RevealLetter shortens that
 * list as it goes, so the same list has to carry the progress from one help to the next. Prices
 * are only compared here; no coins are deducted.
 */
#include "level/CommonHints.h"

#include <algorithm>
#include <optional>
#include <string>

#include "content/SceneNames.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/CommonLetters.h"
#include "level/LetterCase.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "sound/MusicManager.h"

namespace Common {

using level::Letter;
using level::LetterField;
using level::LevelManager;

namespace {

bool Interactable(const Letter* letter) {
    auto* button = letter->GetComponent<engine::Button>();
    return button && button->interactable;
}

}  // namespace

bool EnoughCoinsForHint(level::HintSlot hint) { return EnoughCoinsForHint(hint, true); }

// An invalid slot or an unknown balance answers false at once, without sound or refreshed display.
// A balance equal to the price is enough: 50 coins cover a cost of 50, 49 do not.
bool EnoughCoinsForHint(level::HintSlot hint, bool isSoundNeeded) {
    const std::optional<int32_t> coins = level::LevelData::Coins();
    if (!level::IsHintSlot(hint) || !coins) return false;
    if (*coins >= LevelManager::Cost(hint)) return true;
    if (isSoundNeeded) sound::MusicManager::Play("wrong");
    // The display is refreshed even in silent mode. The shortage pulse is asked for afterwards
    // because SetCoinsText starts "coinDrag" on the same animator.
    SetCoinsText();
    if (isSoundNeeded) ShowShortOfCoins();
    return false;
}

void RevealOneLetter(const level::LetterFields& fields, const level::Letters& letters, level::Graphemes& rightLetters) {
    // Letters the player has placed go back first, so their tiles can match and their slots are
    // empty again.
    ClearAll(fields);
    RevealLetter(fields, letters, rightLetters);
}

// Walks the pool in order and takes the first tile whose identity equals the front of
// rightLetters. A false result can still have shortened the list, because a leading separator is
// dropped before the comparison.
bool RevealLetter(const level::LetterFields& fields, const level::Letters& letters, level::Graphemes& rightLetters) {
    for (const auto& ref : letters) {
        Letter* letter = ref;
        if (!letter || rightLetters.empty()) continue;
        // Exactly one separator is passed per pool letter looked at.
        if (level::LetterCase::IsGap(rightLetters.front())) rightLetters.erase(rightLetters.begin());
        // The separator may have been the last entry, and front() on an empty list is undefined.
        if (rightLetters.empty()) continue;
        // An empty identity marks a tile that an earlier reveal has used up.
        if (letter->identity.empty() || letter->identity != rightLetters.front()) continue;

        rightLetters.erase(rightLetters.begin());
        if (auto* animation = letter->GetComponent<engine::Animation>()) animation->Play("FadeOut");
        if (auto* button = letter->GetComponent<engine::Button>()) button->interactable = false;
        for (const auto& field : fields)
            if (field && field->isEmpty) {
                // Text and identity are copied before the tile's own are wiped below.
                if (field->text && letter->textField) field->text->text = letter->textField->text;
                field->identity = letter->identity;
                field->isEmpty = false;
                // The lock keeps the revealed letter in its slot when a later help calls ClearAll.
                field->isLocked = true;
                field->Paint();
                break;
            }
        // The tile stays in its place, blank and inert, and is never matched again.
        if (letter->textField) letter->textField->text.clear();
        letter->identity.clear();
        return true;
    }
    return false;
}

void RemoveWrongLetters(const level::LetterFields& fields, const level::Letters& letters,
                        const level::Graphemes& rightLetters) {
    ClearAll(fields);
    // A copy lets each needed letter be ticked off once without touching the caller's list. With
    // A, B, A still needed and three A tiles in the pool, two are spared and the third counts as
    // wrong.
    level::Graphemes needed = rightLetters;
    const size_t n = rightLetters.size();
    // At most this many wrong tiles stay: 3 for up to three entries, 2 for four to seven, 1 from
    // eight on.
    const int cap = n <= 3 ? 3 : (n <= 7 ? 2 : 1);
    int kept = 0;
    for (const auto& ref : letters) {
        Letter* letter = ref;
        // Inert tiles, such as those used by a reveal, neither tick off a needed letter nor count
        // towards the cap.
        if (!letter || !Interactable(letter)) continue;
        auto at = std::find(needed.begin(), needed.end(), letter->identity);
        if (!letter->identity.empty() && at != needed.end()) {
            needed.erase(at);
            continue;
        }
        // A wrong tile stays only when the draw gives 0 and the cap is not yet reached; after that
        // the draw is skipped and the rest go.
        bool remove = kept >= cap || engine::Random::Range(0, 3) != 0;
        if (remove) {
            DisableButton(letter->GetComponent<engine::Button>());
            // A removed tile leaves the pool; a used one only fades.
            if (auto* animation = letter->GetComponent<engine::Animation>(); animation && animation->HasClip("Remove"))
                animation->Play("Remove");
        } else
            ++kept;
    }
}

void SolveTask(const level::LetterFields& fields, const level::Letters& letters, level::Graphemes& rightLetters) {
    ClearAll(fields);
    while (!rightLetters.empty()) {
        // Progress is judged by length, not by the returned bool: with just a separator left, a
        // pass over the pool returns false, yet the list goes from 1 to 0 and the loop ends
        // normally.
        size_t before = rightLetters.size();
        RevealLetter(fields, letters, rightLetters);
        // An answer grapheme no tile stands for can never be matched: stop
        // rather than loop, leaving the rest for the player.
        if (rightLetters.size() == before) {
            engine::Log::Warning("Solve stopped: no pool letter matches the next answer character");
            break;
        }
    }
}

void SetCoinsText() {
    const std::optional<int32_t> coins = level::LevelData::Coins();
    if (level::UIManager::levelCompleted || !coins) return;
    engine::GameObject* display = engine::GameObject::FindWithTag(tags::coinText);
    if (!display) return;
    if (auto* animator = display->GetComponent<engine::Animator>()) animator->Play("coinDrag");
    if (auto* text = display->GetComponent<engine::Text>()) text->text = std::to_string(*coins);
}

void ShowShortOfCoins() {
    engine::GameObject* display = engine::GameObject::FindWithTag(tags::coinText);
    if (auto* animator = display ? display->GetComponent<engine::Animator>() : nullptr) animator->Play("coinShort");
}

// A missing child or text anywhere along the path leaves the label as it is.
void SetUpCost(engine::GameObject* object, int value) {
    if (!object) return;
    engine::GameObject* coin = object->Child(children::costCoin);
    engine::GameObject* cost = coin ? coin->Child(children::cost) : nullptr;
    engine::Text* label = cost ? cost->GetComponent<engine::Text>() : nullptr;
    if (label) label->text = std::to_string(value);
}

namespace {
// The labels of a disabled row: its faded fill is pale, so they turn dark to
// stay readable, and get their own colours back when the row is enabled.
class DisabledLabels : public engine::Component {
public:
    std::vector<std::pair<engine::Ref<engine::Text>, engine::Color>> kept;
};
constexpr engine::Color disabledInk = engine::Color::FromBytes(33, 37, 56);
}  // namespace

void DisableButton(engine::Button* button) {
    if (!button) return;
    if (auto* animation = button->GetComponent<engine::Animation>()) animation->Play("FadeOut");
    button->interactable = false;
    // An opaque image drops from alpha 1 to 0.5; a repeated call finds 0.5, which is not above
    // 0.9, and dims no further.
    if (auto* image = button->GetComponent<engine::Image>(); image && image->color.a > 0.9f) image->color.a -= 0.5f;
    // The component doubles as the mark of a button already darkened. Without this return, a
    // second call would record the dark ink as the labels' own colour.
    if (button->GetComponent<DisabledLabels>()) return;
    auto* labels = button->AddComponent<DisabledLabels>();
    for (engine::Text* text : button->GetComponentsInChildren<engine::Text>(true)) {
        labels->kept.emplace_back(text, text->color);
        text->color = engine::Color{disabledInk.r, disabledInk.g, disabledInk.b, text->color.a};
    }
}

void EnableButton(engine::Button* button) {
    if (!button) return;
    if (auto* animation = button->GetComponent<engine::Animation>()) animation->Play("FadeIn");
    button->interactable = true;
    // Undoes the dimming: 0.5 becomes 1 again, while an image still at 1 is not raised.
    if (auto* image = button->GetComponent<engine::Image>(); image && image->color.a <= 0.5f) image->color.a += 0.5f;
    if (auto* labels = button->GetComponent<DisabledLabels>()) {
        for (auto& [text, color] : labels->kept)
            if (text) text->color = color;
        // With the record gone, the next DisableButton saves the colours afresh.
        engine::Object::Destroy(labels);
    }
}

void ChangeColor(engine::Button* button) {
    auto* image = button ? button->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    const engine::Color step{0, 0.5f, 0.5f, 0};
    // White (1, 1, 1) becomes (1, 0.5, 0.5), and the next call adds the step back. Any colour
    // other than white takes the adding branch.
    if (image->color == engine::Color::White())
        image->color = image->color - step;
    else
        image->color = image->color + step;
}

}  // namespace Common
