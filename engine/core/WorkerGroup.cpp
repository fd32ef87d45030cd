#include "engine/core/WorkerGroup.h"

#include <system_error>

namespace engine {

void WorkerGroup::Start(int count, std::function<void(int)> job) {
    Join();
    if (count <= 0) return;
    work = std::move(job);
    running = count;
    auto part = [this](int k) {
        work(k);
        --running;
    };
    first = std::thread([this, count, part] {
        int k = 1;
        try {
            for (; k < count; ++k) others.emplace_back(part, k);
        } catch (const std::system_error&) {
            running -= count - k;  // the parts that got no thread
        }
        part(0);
    });
}

void WorkerGroup::Join() {
    // The others are started by the first, so they are all known once it ends.
    if (first.joinable()) first.join();
    for (std::thread& t : others) t.join();
    others.clear();
}

}  // namespace engine
