/*
 * Runs coroutines on a component and reads back a log of strings to see in which frame, and in
 * what order, each one resumed. Host supplies the routines and adds "late" in LateUpdate, which
 * serves as a marker between frames; Guard counts the routine locals still alive. A test starts a
 * routine, advances time with Frames, then compares the log, often after erasing the "late"
 * entries.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Counts how many of its kind are alive, so a test sees a routine's locals go.
struct Guard {
    static inline int alive = 0;
    Guard() { ++alive; }
    ~Guard() { --alive; }
};

class Host : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    // The guard is created before the wait, so it lives in the suspended routine and is released
    // only when the routine ends or is thrown away.
    Routine Waits(std::string name, float seconds) {
        Guard g;
        co_await WaitForSeconds(seconds);
        log.push_back(name + "@" + std::to_string(Time::frameCount));
    }
    Routine WaitsRealtime(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back("real@" + std::to_string(Time::frameCount));
    }
    Routine EveryFrame(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("tick@" + std::to_string(Time::frameCount));
            co_await NextFrame{};
        }
    }
    Routine UntilFlag() {
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag@" + std::to_string(Time::frameCount));
    }
    Routine AtEndOfFrame() {
        co_await WaitForEndOfFrame{};
        log.push_back("eof");
    }
    // Its local reads the owner when the routine's frame goes away.
    Routine TouchesOwnerOnTheWayOut() {
        struct Toucher {
            Host* host;
            // Reads through the owner pointer, so the routine must be torn down before its owner
            // is freed.
            ~Toucher() { lastWords = host->gameObject()->name; }
        } toucher{this};
        co_await WaitForSeconds(10);
    }
    // Static, because the test reads it after the host has been destroyed.
    static inline std::string lastWords;

    Routine Child() {
        log.push_back("child-begin");
        co_await NextFrame{};
        log.push_back("child-end");
    }
    Routine Parent() {
        log.push_back("parent-begin");
        co_await Child();
        log.push_back("parent-end@" + std::to_string(Time::frameCount));
    }

protected:
    void LateUpdate() override { log.push_back("late"); }
};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter is shared by the whole process, so each test starts it from zero.
        Guard::alive = 0;
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};
}  // namespace

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenOncePerFrame) {
    host->StartCoroutine(host->EveryFrame(3));
    EXPECT_EQ(host->log, (std::vector<std::string>{"tick@0"}));
    Frames(3);
    // The first tick runs inside StartCoroutine, at frame 0. Later ticks come before that frame's
    // "late", and frame 3 only finishes the loop, leaving a lone "late".
    EXPECT_EQ(host->log, (std::vector<std::string>{"tick@0", "tick@1", "late", "tick@2", "late", "late"}));
}

TEST_F(RoutineTest, WaitForSecondsCountsGameTime) {
    host->StartCoroutine(host->Waits("a", 1.0f));
    // Sixty frames make one second of game time, so after 59 the wait must still be pending.
    Frames(59);
    EXPECT_TRUE(host->log.empty() || host->log.back() == "late");
    Frames(1);
    EXPECT_EQ(host->log.back(), "late");
    // The routine resumes before LateUpdate of the same frame, so its entry is second to last.
    EXPECT_EQ(host->log[host->log.size() - 2], "a@60");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesOnlyGameTimeWaits) {
    Time::timeScale = 0;
    host->StartCoroutine(host->Waits("game", 0.5f));
    host->StartCoroutine(host->WaitsRealtime(0.5f));
    host->StartCoroutine(host->EveryFrame(2));
    // The realtime wait of 0.5 s ends at frame 30 despite the zero scale, and NextFrame does not
    // depend on the scale either.
    Frames(120);
    std::erase(host->log, "late");
    EXPECT_EQ(host->log, (std::vector<std::string>{"tick@0", "tick@1", "real@30"}));
    Time::timeScale = 1;
    Frames(30);
    EXPECT_EQ(host->log.back(), "late");
    std::erase(host->log, "late");
    // The 120 frozen frames add nothing to the game-time wait; its 0.5 s takes the 30 frames after
    // them, hence 120 + 30 = 150.
    EXPECT_EQ(host->log.back(), "game@150");
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFrameTheConditionHolds) {
    host->StartCoroutine(host->UntilFlag());
    Frames(5);
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "late"), 5);
    host->flag = true;
    Frames(1);
    EXPECT_EQ(host->log[host->log.size() - 2], "flag@6");
}

TEST_F(RoutineTest, EndOfFrameComesAfterLateUpdate) {
    host->StartCoroutine(host->AtEndOfFrame());
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"late", "eof"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    host->StartCoroutine(host->Parent());
    Frames(3);
    std::erase(host->log, "late");
    // The child starts within the parent's first step, and the parent goes on in the same frame in
    // which the child ends, with no extra frame between.
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end@1"}));
}

TEST_F(RoutineTest, ARoutineWhoseOwnerIsDestroyedWhileItWaitsNeverResumes) {
    host->StartCoroutine(host->Waits("never", 0.2f));
    EXPECT_EQ(Guard::alive, 1);
    Frames(2);
    Object::Destroy(host->gameObject());
    // The 0.2 s wait would end at frame 12, so 60 more frames go well past it.
    Frames(60);
    EXPECT_EQ(Guard::alive, 0) << "the routine's frame, with its locals, is gone";
    EXPECT_TRUE(SceneManager::GetActiveScene().roots.empty());
}

TEST_F(RoutineTest, ARoutinesLocalsGoWhileItsOwnerStillExists) {
    Host::lastWords.clear();
    host->StartCoroutine(host->TouchesOwnerOnTheWayOut());
    Object::Destroy(host->gameObject());
    Frames(1);
    EXPECT_EQ(Host::lastWords, "host");
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    host->StartCoroutine(host->Waits("never", 0.2f));
    host->gameObject()->SetActive(false);
    // Switching the object back on does not revive the routine: "never@12" is the entry it would
    // have written after 0.2 s.
    host->gameObject()->SetActive(true);
    Frames(30);
    EXPECT_EQ(Guard::alive, 0);
    EXPECT_TRUE(std::find(host->log.begin(), host->log.end(), "never@12") == host->log.end());
    std::erase(host->log, "late");
    EXPECT_TRUE(host->log.empty());
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatRoutine) {
    Coroutine a = host->StartCoroutine(host->Waits("a", 0.1f));
    host->StartCoroutine(host->Waits("b", 0.1f));
    host->StopCoroutine(a);
    Frames(10);
    std::erase(host->log, "late");
    // 0.1 s is six frames; the routine with the same wait but no stop still finishes on time.
    EXPECT_EQ(host->log, (std::vector<std::string>{"b@6"}));
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    LogCapture logs;
    host->gameObject()->SetActive(false);
    Coroutine c = host->StartCoroutine(host->Waits("x", 0.1f));
    // A refused start gives back a handle that tests false.
    EXPECT_FALSE(c);
    EXPECT_EQ(Guard::alive, 0);
    EXPECT_TRUE(logs.Contains(Log::Level::Warning, "inactive object: host"));
}
