#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "../support/TestHttpServer.h"
#include "app/testing/Driver.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/io/Json.h"
#include "engine/io/Prefs.h"
#include "engine/platform/InternetReachability.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/ui/Button.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Image.h"
#include "promo/Dev_ButtonManager.h"
#include "promo/Dev_MainMenuManager.h"
#include "promo/Dev_ServerManager.h"

// The real game on the menu fixture pack, its promotion list served by a real
// HTTP server on 127.0.0.1. Record k of a generated list shows a picture
// 10 + k pixels wide and links to https://store.example/app<k>.
class PromoTest : public ::testing::Test {
protected:
    void TearDown() override {
        driver.reset();
        if (!pack.empty()) testing_support::RemoveFolder(pack);
    }

    static std::string StoreLink(int k) { return "https://store.example/app" + std::to_string(k); }
    static std::string Picture(int k) { return TestHttpServer::Png(10 + k, 8, engine::Color(0.2f, 0.5f, 0.9f, 1)); }

    // Serves records pictures and returns the list's text (three lines a record).
    std::string ServeList(int records, const std::string& picturePrefix = "/img/") {
        std::string text;
        for (int k = 0; k < records; ++k) {
            const std::string path = picturePrefix + std::to_string(k) + ".png";
            server.Serve(path, Picture(k));
            if (k) text += "\n";
            text += server.Url(path) + "\n" + StoreLink(k) + "\nGame " + std::to_string(k);
        }
        return text;
    }

    // Boots the game with the list at listPath; online unless told otherwise.
    // prepare runs after the boot and before the first frame (the data folder exists).
    // Boot as the very first start of the game (nothing chosen or confirmed yet).
    bool firstStart = false;

    void Boot(const std::string& listPath, bool online = true, const std::function<void()>& prepare = {},
              const std::function<void(engine::Json&)>& settings = {}) {
        namespace fs = std::filesystem;
        pack = (fs::temp_directory_path() / ("pq-promo-pack-" + std::to_string(::getpid()))).string();
        testing_support::RemoveFolder(pack);
        fs::copy(std::string(PQ_FIXTURES_DIR) + "/menu", pack, fs::copy_options::recursive);
        std::ifstream in(pack + "/settings.json");
        std::stringstream text;
        text << in.rdbuf();
        engine::Json json = *engine::ParseJson(text.str());
        json["moreGamesTxtFileUrl"] = listPath.empty() ? "" : server.Url(listPath);
        json["promoRequestTimeoutSeconds"] = 2;
        json["facebookUrl"] = "https://facebook.example/quiz";
        json["instagramUrl"] = "https://instagram.example/quiz";
        if (settings) settings(json);
        std::ofstream(pack + "/settings.json") << engine::DumpPretty(json);

        app::Driver::Options options;
        options.assetsDir = pack;
        options.seed = 5;
        options.offline = !online;
        if (firstStart) options.language.clear();
        driver = std::make_unique<app::Driver>(std::move(options));
        ASSERT_TRUE(driver->Booted()) << driver->BootError();
        if (online) engine::InternetReachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        auto opener = std::make_unique<engine::RecordingLinkOpener>();
        links = opener.get();
        engine::LinkOpener::SetCurrent(std::move(opener));
        auto reminders = std::make_unique<engine::RecordingNotifications>();
        notifications = reminders.get();
        engine::LocalNotifications::SetCurrent(std::move(reminders));
        if (prepare) prepare();
    }

    // Runs frames until the condition holds, for at most 20 s of wall time.
    bool RunUntil(const std::function<bool()>& condition) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            driver->Frames(1);
        }
        return true;
    }

    promo::Dev_ServerManager* Server() { return promo::Dev_ServerManager::Instance(); }
    promo::Dev_MainMenuManager* Menu() { return promo::Dev_MainMenuManager::Instance(); }

    std::string CacheFile(int k) { return driver->DataDir() + "/data/Images/Image" + std::to_string(k) + ".png"; }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Puts count pictures into the cache as an earlier run would have left them.
    void Cache(int count) {
        std::filesystem::create_directories(driver->DataDir() + "/data/Images");
        for (int k = 0; k < count; ++k) {
            std::ofstream(CacheFile(k), std::ios::binary) << Picture(k);
            engine::Prefs::SetString("AppUrl" + std::to_string(k), StoreLink(k));
        }
        engine::Prefs::SetInt("ZK_OfflineImages", count);
        engine::Prefs::SetInt("ZK_DirectoryExists", 1);
    }

    // The record and picture width each panel button shows (-1: not filled).
    struct Shown {
        int record = -1;
        int width = -1;
        std::string link;
    };
    std::vector<Shown> Buttons() {
        std::vector<Shown> out;
        for (auto& ref : Menu()->listOfMoreGamesButtons) {
            Shown s;
            engine::Button* b = ref.get();
            auto* image = b->GetComponent<engine::Image>();
            if (b->interactable && image->sprite) {
                s.record = b->GetComponent<promo::Dev_ButtonManager>()->linkIndex;
                s.width = image->sprite->texture->width();
                s.link = b->GetComponent<promo::Dev_ButtonManager>()->myUrl;
            }
            out.push_back(s);
        }
        return out;
    }

    int FilledButtons() {
        int n = 0;
        for (const Shown& s : Buttons()) n += s.record >= 0;
        return n;
    }

    bool PanelOpen() { return Menu() && Menu()->moreGamesPanel && Menu()->moreGamesPanel->activeSelf(); }

    TestHttpServer server;
    std::unique_ptr<app::Driver> driver;
    engine::RecordingLinkOpener* links = nullptr;
    engine::RecordingNotifications* notifications = nullptr;
    std::string pack;
};
