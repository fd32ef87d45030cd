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
// taken it opens once nothing else is open (a language or consent question
// comes first), shows the day of the streak as lit marks and the coins, and
// pays them when taken. Closed without taking, it opens again at the next menu.
class DailyGiftCard : public engine::Component {
public:
    // Set by the scene: the layer that holds the card, the day's wording and
    // the coins, and one mark per day of the streak's cap.
    engine::Ref<engine::GameObject> panel;
    engine::Text* day = nullptr;
    engine::Text* coins = nullptr;
    std::vector<engine::Image*> marks;
    // Whether something else of the menu is open now (the card waits for it).
    std::function<bool()> othersOpen;

    // The gift was taken: the coins it paid.
    static inline engine::Event<int32_t> OnTaken;

    // Today's gift, or nothing once it was taken (or the build has none).
    std::optional<content::DailyGift::Offer> Offer() const { return offer; }
    // Pays today's gift and closes the card.
    void Take();
    // Closes the card without taking the gift.
    void Close();

    static void ResetStatics() { OnTaken.Clear(); }

protected:
    void Start() override;
    void Update() override;

private:
    std::optional<content::DailyGift::Offer> offer;
    content::DailyGift::Rules rules;
    int32_t today = 0;
    bool opened = false;

    void Fill();
};

}  // namespace ui
