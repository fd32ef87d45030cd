/*
 * Gives engine tests a freshly reset engine and a way to see the order of lifecycle calls. The
 * fixture resets the engine before and after each test, and Frames steps it by hand. Recorder
 * components append to one static journal, so calls on several objects appear in the order they
 * happened. The fixture does not clear that journal, so a test that reads it has to do so first.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiModule.h"

// A bare engine for each test: no app, no backend, an empty scene to build in.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Reset();
        engine::UiModule::Install();
    }
    void TearDown() override { engine::Application::Reset(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::Step();
    }
};

// Writes each lifecycle call it gets into a shared journal, as "name:Call".
class Recorder : public engine::Component {
public:
    static inline std::vector<std::string> journal;
    // Read at each call, so a label set after AddComponent on an active object comes too late for
    // Awake and OnEnable, which are logged as "r".
    std::string label = "r";

protected:
    void Awake() override { journal.push_back(label + ":Awake"); }
    void OnEnable() override { journal.push_back(label + ":OnEnable"); }
    void Start() override { journal.push_back(label + ":Start"); }
    void Update() override { journal.push_back(label + ":Update"); }
    void LateUpdate() override { journal.push_back(label + ":LateUpdate"); }
    void OnDisable() override { journal.push_back(label + ":OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ":OnDestroy"); }
    void OnApplicationPause(bool p) override { journal.push_back(label + (p ? ":Pause" : ":Resume")); }
    void OnApplicationFocus(bool f) override { journal.push_back(label + (f ? ":Focus" : ":Blur")); }
    void OnApplicationQuit() override { journal.push_back(label + ":Quit"); }
};
