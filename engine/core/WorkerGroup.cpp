#include "engine/core/WorkerGroup.h"

#include <system_error>

namespace engine {

void WorkerGroup::Start(int count, std::function<void(int)> job) {
    Join();
    if (count <= 0) return;
    work = std::move(job);
    first = std::thread([this, count] {
        try {
            for (int k = 1; k < count; ++k) others.emplace_back([this, k] { work(k); });
        } catch (const std::system_error&) {
        }
        work(0);
    });
}

void WorkerGroup::Join() {
    // The others are started by the first, so they are all known once it ends.
    if (first.joinable()) first.join();
    for (std::thread& t : others) t.join();
    others.clear();
}

}  // namespace engine
