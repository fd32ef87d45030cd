#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace ui {

// Coins that fly from a place on the screen into the coin counter (the object
// tagged "coinText"), the count going up as they land until it shows the
// balance. One call starts a flight; it removes itself when the last coin has
// landed. The coins are drawn with the host they are made under (a popup, or
// the screen's canvas), and the count is written only by the flight meanwhile,
// so whatever else keeps the counter must leave it alone until then (the level
// does from its completion on).
class CoinFlight : public engine::Component {
public:
    // How many coins fly, and how long each is on its way.
    static constexpr int coins = 8;
    static constexpr float flightSeconds = 0.45f;

    // Starts amount coins from the middle of from to the counter after delay
    // seconds of real time, made under host; the counter shows balance - amount
    // until the first lands. The counter is the label counter when given, else
    // the one tagged "coinText". Null (and nothing changes) without a counter,
    // or for an amount below 1.
    static CoinFlight* Fly(engine::GameObject* host, engine::GameObject* from, int32_t amount, int32_t balance,
                           float delay = 0, engine::GameObject* counter = nullptr);
    // Whether a flight is on its way: a counter that keeps itself up to date
    // leaves the count to it meanwhile.
    static bool Flying() { return flights > 0; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Run();

    engine::Ref<engine::GameObject> from;
    engine::Ref<engine::GameObject> counter;
    int32_t amount = 0;
    int32_t balance = 0;
    float delay = 0;
    static inline int flights = 0;
};

}  // namespace ui
