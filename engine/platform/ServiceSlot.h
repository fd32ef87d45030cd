#pragma once

#include <memory>

#include "engine/core/Application.h"

namespace engine {

// The one instance of a platform service the game talks to: the desktop
// implementation until a test (or a platform) sets another, and the desktop one
// again after every engine reset, so no run inherits the last run's fake. A
// service derives from its slot: class LinkOpener : public ServiceSlot<LinkOpener, DesktopLinkOpener>.
template <class Service, class Desktop>
class ServiceSlot {
public:
    // The service in use.
    static Service& Current() { return *Held(); }
    // Puts service in the slot; null puts the desktop one back.
    static void SetCurrent(std::unique_ptr<Service> service) {
        Held() = service ? std::move(service) : MakeDesktop();
    }
    // Back to the desktop implementation (between runs).
    static void Reset() { Held() = MakeDesktop(); }

private:
    static std::unique_ptr<Service> MakeDesktop() { return std::make_unique<Desktop>(); }
    // Made on first use, which also hooks the slot's reset into the engine's.
    static std::unique_ptr<Service>& Held() {
        static std::unique_ptr<Service> held = [] {
            Application::AddResetHook(&ServiceSlot::Reset);
            return MakeDesktop();
        }();
        return held;
    }
};

}  // namespace engine
