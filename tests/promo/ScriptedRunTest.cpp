#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/RunCommand.h"
#include "../support/TempFolder.h"
#include "../support/TestHttpServer.h"
#include "engine/io/Json.h"

namespace {

namespace fs = std::filesystem;

// The real binary, headless, on a data folder where an earlier run left two
// cached promotion pictures: the script opens the panel and taps pictures, and
// the headless link recorder shows what a player's browser would have got.
TEST(PromoScriptedRunTest, AScriptOpensThePanelAndTapsAPicture) {
    const fs::path folder = fs::temp_directory_path() / ("pq-promo-script-" + std::to_string(::getpid()));
    testing_support::RemoveFolder(folder);
    fs::create_directories(folder / "data" / "Images");
    for (int k = 0; k < 2; ++k)
        std::ofstream(folder / "data" / "Images" / ("Image" + std::to_string(k) + ".png"), std::ios::binary)
            << TestHttpServer::Png(12 + k, 12, engine::Color(0.9f, 0.4f, 0.1f, 1));
    std::ofstream(folder / "prefs.json") << R"({"ZK_DirectoryExists": 1, "ZK_OfflineImages": 2,
        "AppUrl0": "https://store.example/app0", "AppUrl1": "https://store.example/app1"})";
    const CommandOutcome run = RunGame("--headless --offline --seed 1 --assets " + std::string(PQ_FIXTURES_DIR) +
                                       "/menu --data-dir " + folder.string() + " --script " +
                                       std::string(PQ_FIXTURES_DIR) + "/scripts/promo_panel.txt");
    const std::string& output = run.output;
    EXPECT_EQ(run.code, 0) << output;
    std::stringstream links;
    links << std::ifstream(folder / "links-opened.txt").rdbuf();
    EXPECT_EQ(links.str(), "https://store.example/app1\nhttps://store.example/app0\n") << output;
    testing_support::RemoveFolder(folder);
}

// Headless time runs far ahead of the clock on the wall, so a scripted wait
// of two and a half seconds would end before a slow server's answer came: the
// frames wait for the answers in flight, and the panel the script taps is
// filled, as it is in a window after that long.
TEST(PromoScriptedRunTest, AScriptedWaitSeesTheAnswersInFlight) {
    const fs::path folder = fs::temp_directory_path() / ("pq-promo-wait-" + std::to_string(::getpid()));
    testing_support::RemoveFolder(folder);
    fs::create_directories(folder / "data");
    TestHttpServer server;
    // Each answer comes after more than the whole scripted run would take without waiting.
    server.delayMs = 600;
    std::string list;
    for (int k = 0; k < 2; ++k) {
        const std::string picture = "/img/" + std::to_string(k) + ".png";
        server.Serve(picture, TestHttpServer::Png(12 + k, 12, engine::Color(0.9f, 0.4f, 0.1f, 1)));
        list += (k ? "\n" : "") + server.Url("/slow" + picture) + "\nhttps://store.example/app" + std::to_string(k) +
                "\nGame " + std::to_string(k);
    }
    server.Serve("/list.txt", list);
    fs::copy(std::string(PQ_FIXTURES_DIR) + "/menu", folder / "assets", fs::copy_options::recursive);
    std::stringstream text;
    text << std::ifstream(folder / "assets" / "settings.json").rdbuf();
    engine::Json settings = engine::Json::parse(text.str());
    settings["moreGamesTxtFileUrl"] = server.Url("/slow/list.txt");
    std::ofstream(folder / "assets" / "settings.json") << settings.dump();
    std::ofstream(folder / "script.txt") << "wait 2.5\ntap Canvas/Buttons/socialpanel/GamesHolder/Games\nwait 0.2\n"
                                            "tap Canvas/MoreGamesPanel/Card/Grid/Game1\nquit\n";
    const CommandOutcome run = RunGame("--headless --seed 1 --assets " + (folder / "assets").string() + " --data-dir " +
                                       (folder / "data").string() + " --script " + (folder / "script.txt").string());
    const std::string& output = run.output;
    EXPECT_EQ(run.code, 0) << output;
    std::stringstream links;
    links << std::ifstream(folder / "data" / "links-opened.txt").rdbuf();
    EXPECT_EQ(links.str().rfind("https://store.example/app", 0), 0u) << links.str() << "\n" << output;
    testing_support::RemoveFolder(folder);
}

}  // namespace
