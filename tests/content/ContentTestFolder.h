/*
 * Gives each content test its own data and assets folders under the system temp directory and
 * points the engine's global paths at them. The base SetUp has to run before a test touches saves
 * or preferences, so the derived fixture calls it first, then resets the application, installs the
 * UI module and clears the data object's statics. TearDown removes the folder last, once the
 * engine state that could use it has been reset.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/TempFolder.h"
#include "content/DataManager.h"
#include "engine/core/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/ui/UiModule.h"

// A fresh player folder and assets folder per test, so saves, mirrors and
// preferences never leak between tests.
class ContentTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the test name
        // separates tests within one process.
        root = std::filesystem::temp_directory_path() /
               ("pq-content-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run never reaches TearDown, and process ids are reused, so an old folder may
        // already be here.
        testing_support::RemoveFolder(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "assets" / "StreamingAssets");
        engine::Paths::SetPersistentDataPath((root / "data").string());
        engine::Paths::SetDataPath((root / "assets").string());
        engine::Prefs::Reset();
    }
    void TearDown() override {
        engine::Prefs::Reset();
        testing_support::RemoveFolder(root);
    }

    std::string DataFile(const std::string& name) const { return (root / "data" / name).string(); }
    std::string AssetFile(const std::string& name) const { return (root / "assets" / name).string(); }

    static void WriteFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream dies at the end of this statement, which closes the file before the
        // caller reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadFile(const std::string& path) {
        std::string text;
        engine::AtomicFile::Read(path, text);
        return text;
    }

    std::filesystem::path root;
};

// The folders and a fresh engine with no data object, for tests whose scenes make one.
class DataObjectTest : public ContentTestFolder {
protected:
    void SetUp() override {
        ContentTestFolder::SetUp();
        engine::Application::Reset();
        engine::UiModule::Install();
        content::DataManager::ResetStatics();
    }
    void TearDown() override {
        engine::Application::Reset();
        content::DataManager::ResetStatics();
        ContentTestFolder::TearDown();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::Step();
    }
};
