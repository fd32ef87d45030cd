/*
 * Reports the network as reachable once one suitable interface is found, unless SetOverride has
 * pinned an answer, which wins until Reset or an empty override clears it.
 */
#include "engine/platform/InternetReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/core/Application.h"

namespace engine {

namespace {
std::optional<NetworkReachability>& Pinned() {
    static std::optional<NetworkReachability> value;
    return value;
}
}  // namespace

NetworkReachability InternetReachability::Current() {
    if (Pinned()) return *Pinned();
    ifaddrs* list = nullptr;
    // A failed query counts as not reachable, and there is no list to free.
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        // The address can be null, and such an entry does not count.
        up = i->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void InternetReachability::SetOverride(std::optional<NetworkReachability> value) {
    // No run inherits the last run's answer.
    Application::AddResetHook(&InternetReachability::Reset);
    Pinned() = value;
}

void InternetReachability::Reset() { Pinned().reset(); }

}  // namespace engine
