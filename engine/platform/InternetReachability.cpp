#include "engine/platform/InternetReachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

#include "engine/core/Application.h"

namespace engine {

namespace {
std::optional<NetworkReachability>& Pinned() {
    static std::optional<NetworkReachability> value;
    return value;
}
}  // namespace

#ifdef __EMSCRIPTEN__
// A page asks the browser, which knows whether it is online.
NetworkReachability InternetReachability::Current() {
    if (Pinned()) return *Pinned();
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : NetworkReachability::NotReachable;
}
#else
NetworkReachability InternetReachability::Current() {
    if (Pinned()) return *Pinned();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        up = i->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
#endif

void InternetReachability::SetOverride(std::optional<NetworkReachability> value) {
    // No run inherits the last run's answer.
    Application::AddResetHook(&InternetReachability::Reset);
    Pinned() = value;
}

void InternetReachability::Reset() { Pinned().reset(); }

}  // namespace engine
