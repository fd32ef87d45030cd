#pragma once

#include "engine/core/Component.h"

namespace promo {

// Gives the framework's preference keys their defaults, once each is missing.
class Dev_PlayerPrefsManager : public engine::Component {
public:
    // Writes the default of every absent key, in the table's order.
    static void WriteDefaults();

protected:
    void Awake() override { WriteDefaults(); }
};

}  // namespace promo
