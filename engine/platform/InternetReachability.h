#pragma once

#include <optional>

namespace engine {

// What the platform reports about the way to the internet.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The platform's internet-reachability report. On a desktop the network counts
// as reachable when some interface other than loopback is up with an address;
// --offline and tests pin the answer instead.
class InternetReachability {
public:
    static NetworkReachability Current();
    // Pins the answer (nullopt: ask the machine again).
    static void SetOverride(std::optional<NetworkReachability> value);
    static void Reset();
};

}  // namespace engine
