#pragma once

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace engine {

// A few threads running one piece of work side by side, for what a run makes
// while it starts (pictures, shapes). Starting a thread takes a while when many
// start at once, so the first thread starts the others and the caller starts one
// only. A thread the system refuses runs nothing: its part falls to the others
// or to whoever needs the result.
class WorkerGroup {
public:
    WorkerGroup() = default;
    WorkerGroup(const WorkerGroup&) = delete;
    WorkerGroup& operator=(const WorkerGroup&) = delete;
    ~WorkerGroup() { Join(); }

    // work(k) on thread k, for k from 0 to count - 1.
    void Start(int count, std::function<void(int)> work);
    // Waits for every thread started.
    void Join();
    // Whether every part that got a thread has ended: Join would not wait.
    bool Finished() const { return running.load() == 0; }

private:
    std::function<void(int)> work;
    std::atomic<int> running{0};
    std::thread first;
    std::vector<std::thread> others;
};

}  // namespace engine
