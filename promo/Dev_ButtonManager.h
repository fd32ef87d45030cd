#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace promo {

class Dev_ServerManager;

// Sits on each promotion button: remembers which record the button shows and
// opens that app's store link.
class Dev_ButtonManager : public engine::Component {
public:
    engine::Ref<Dev_ServerManager> sManager;
    int32_t linkIndex = 0;
    std::string myUrl;

    // Opens myUrl without the white space around it.
    void OpenGameLink();

protected:
    void OnEnable() override;
};

}  // namespace promo
