#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "content/DailyGift.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace ui {

// The daily gift's card on the main menu. On a menu of a day whose gift is not
// taken it stands in the character's place, shows the day of the streak as lit
// marks and the coins, and pays them when tapped; then the character is back.
class DailyGiftCard : public engine::Component {
public:
    // Set by the scene: the card, what it stands in for, the day's wording and
    // the coins, and one mark per day of the streak's cap.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> character;
    // The menu's coin count, where the coins fly.
    engine::Ref<engine::GameObject> counter;
    engine::Text* day = nullptr;
    engine::Text* coins = nullptr;
    std::vector<engine::Image*> marks;
    // While this holds, the card waits and the character stays.
    std::function<bool()> waitWhile;
    // The gift was taken: the coins it paid.
    static inline engine::Event<int32_t> OnTaken;

    // Today's gift, or nothing once it was taken (or the build has none).
    std::optional<content::DailyGift::Offer> Offer() const { return offer; }
    // Pays today's gift and puts the character back.
    void Take();

    static void ResetStatics() { OnTaken.Clear(); }

protected:
    void Start() override;
    void Update() override;

private:
    std::optional<content::DailyGift::Offer> offer;
    content::DailyGift::Rules rules;
    int32_t today = 0;

    void Fill();
    void Show(bool gift);
};

}  // namespace ui
