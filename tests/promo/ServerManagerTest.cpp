/*
 * Drives promotion records from a local test server through the downloads, the picture cache and
 * the preferences to the buttons of the menu panel, and checks what arrives at every stage. A test
 * scripts the server, then calls Boot, whose callbacks fill the cache and preferences or change
 * the settings beforehand, and then runs frames until a condition holds. The cache lives in two
 * places that have to agree: the picture files in the data folder and the count under
 * ZK_OfflineImages. A list whose length differs from that count sets off a rebuild, so many tests
 * wait for the count to reach its new value before they look at files.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include "../support/TempFolder.h"
#include "PromoFixture.h"
#include "content/SceneNames.h"
#include "engine/core/SceneManager.h"
#include "engine/io/AtomicFile.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// Online with an empty cache: the list is fetched twice, every picture twice
// (memory, then cache), and the panel's buttons show the records in list order.
TEST_F(PromoTest, TwelveRecordsFillTheButtonsInListOrderAndFillTheCache) {
    server.Serve("/list.txt", ServeList(12));
    Boot("/list.txt");
    // Storing the cache and filling the buttons are separate results, so the wait asks for both;
    // the hit counts and files below are settled after that.
    ASSERT_TRUE(RunUntil([&] { return Prefs::GetInt("ZK_OfflineImages") == 12 && FilledButtons() == 12; }));
    EXPECT_EQ(server.Hits("/list.txt"), 2);
    EXPECT_TRUE(Server()->isStatic);
    EXPECT_FALSE(Server()->isRandom);
    std::vector<Shown> shown = Buttons();
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(shown[i].record, i);
        // Test pictures are 10 pixels wide plus their index, so the width tells which picture a
        // button really holds: button 3 has to show one of 13 pixels.
        EXPECT_EQ(shown[i].width, 10 + i);
        EXPECT_EQ(shown[i].link, StoreLink(i));
        EXPECT_EQ(ReadFile(CacheFile(i)), Picture(i)) << "the cache holds the downloaded bytes unchanged";
        EXPECT_EQ(Prefs::GetString("AppUrl" + std::to_string(i)), StoreLink(i));
        EXPECT_EQ(server.Hits("/img/" + std::to_string(i) + ".png"), 2);
    }
    const auto& logs = driver->Logs();
    EXPECT_TRUE(logs.Contains("Directory Not Found"));
    EXPECT_TRUE(logs.Contains("SERVER UPDATE FOUND, GOING TO UPDATE DATA"));
    EXPECT_TRUE(logs.Contains("Success"));
    // The log spells the path with backslashes, while the file itself is opened by its plain path,
    // hence the conversion before comparing.
    EXPECT_TRUE(logs.Contains("Saved Image To: " + promo::BackslashPath(CacheFile(0))));
    EXPECT_EQ(Prefs::GetInt("ZK_DirectoryExists"), 1);
    // Not consented and never left: the panel does not open by itself.
    EXPECT_FALSE(PanelOpen());
}

// Thirteen records are one more than the buttons can show, which switches from list order to a
// random choice. No order can be expected then, so the test checks that picture and link belong to
// the record a button claims.
TEST_F(PromoTest, ThirteenRecordsFillTwelveButtonsWithDistinctRandomRecords) {
    server.Serve("/list.txt", ServeList(13));
    Boot("/list.txt");
    ASSERT_TRUE(RunUntil([&] { return FilledButtons() == 12; }));
    EXPECT_TRUE(Server()->isRandom);
    std::set<int> records;
    for (const Shown& s : Buttons()) {
        ASSERT_GE(s.record, 0);
        ASSERT_LT(s.record, 13);
        EXPECT_EQ(s.width, 10 + s.record);
        EXPECT_EQ(s.link, StoreLink(s.record));
        records.insert(s.record);
    }
    // The set swallows duplicates: if one record stood on two buttons, it would hold 11 entries
    // instead of 12.
    EXPECT_EQ(records.size(), 12u);
}

// The served list names pictures under /new/, yet five records against five cached pictures count
// as no change. The comparison goes by length, not by address, so new addresses in a list of the
// same length leave the old pictures in place.
TEST_F(PromoTest, AListAsLongAsTheCacheDownloadsNoPictureAndKeepsTheCache) {
    server.Serve("/list.txt", ServeList(5, "/new/"));
    Boot("/list.txt", true, [&] {
        Cache(5);
        // Marks the consent card as answered. Without it the panel would wait for the card, and
        // the condition on PanelOpen below would not be met.
        Prefs::SetInt("ZK_GDPR", 1);
    });
    ASSERT_TRUE(RunUntil([&] { return server.Hits("/list.txt") == 2 && PanelOpen() && FilledButtons() == 5; }));
    // Leaves time for a download that should not happen to show itself; checking at once could
    // pass before it began.
    driver->Seconds(2);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(server.Hits("/new/" + std::to_string(k) + ".png"), 0);
        EXPECT_EQ(ReadFile(CacheFile(k)), Picture(k));
    }
    EXPECT_FALSE(driver->Logs().Contains("SERVER UPDATE FOUND"));
    EXPECT_EQ(Prefs::GetInt("ZK_OfflineImages"), 5);
}

TEST_F(PromoTest, OneRecordMoreThanCachedRebuildsTheCache) {
    server.Serve("/list.txt", ServeList(6));
    Boot("/list.txt", true, [&] {
        Cache(5);
        // The stray file lies beside the Images folder, not in it, so its disappearance shows that
        // a rebuild clears the whole data folder and not just the pictures.
        std::ofstream(driver->DataDir() + "/data/stale.txt") << "left by an earlier list";
    });
    ASSERT_TRUE(RunUntil([&] { return Prefs::GetInt("ZK_OfflineImages") == 6; }));
    EXPECT_TRUE(driver->Logs().Contains("SERVER UPDATE FOUND, GOING TO UPDATE DATA"));
    EXPECT_FALSE(fs::exists(driver->DataDir() + "/data/stale.txt"));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(ReadFile(CacheFile(k)), Picture(k));
}

TEST_F(PromoTest, OfflineWithFiveCachedPicturesThePanelOpensAfterASecondFromTheCache) {
    Boot("/list.txt", false, [&] {
        Cache(5);
        Prefs::SetInt("ZK_GDPR", 1);
    });
    // The two waits straddle the one-second delay: at 0.9 seconds the panel is still shut, at 1.2
    // it has opened.
    driver->Seconds(0.9f);
    EXPECT_FALSE(PanelOpen());
    driver->Seconds(0.3f);
    ASSERT_TRUE(PanelOpen());
    std::vector<Shown> shown = Buttons();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shown[i].record, i);
        EXPECT_EQ(shown[i].width, 10 + i);
        EXPECT_EQ(shown[i].link, StoreLink(i));
    }
    // Five cached pictures leave seven of the twelve buttons without a record, which is reported
    // as -1.
    for (int i = 5; i < 12; ++i) EXPECT_EQ(shown[i].record, -1);
    EXPECT_TRUE(driver->Logs().Contains("Going To Get Offlline Images"));
    EXPECT_TRUE(driver->Logs().Contains("Server Manager SHOW MORE GAMES POPUP"));
    EXPECT_EQ(server.Hits("/list.txt"), 0);
}

// Two records take six lines, and the last line feed adds a seventh, empty one. Three lines make a
// record and the first is the image address, so this counts as a third record with an image line
// but no store link: three records, two links.
TEST_F(PromoTest, AFinalLineFeedIsOneMoreEmptyImageLine) {
    server.Serve("/list.txt", ServeList(2) + "\n");
    Boot("/list.txt");
    ASSERT_TRUE(RunUntil([&] { return Server()->RecordCount() > 0 && driver->Logs().Contains("Address refused"); }));
    EXPECT_EQ(Server()->RecordCount(), 3);
    EXPECT_EQ(Server()->listOfImagesUrls[2], "");
    EXPECT_EQ(Server()->listOfAppUrls.size(), 2u);
    // The empty address never brings a picture, so the cache waits and the panel is not filled.
    driver->Seconds(3);
    EXPECT_EQ(Prefs::GetInt("ZK_OfflineImages"), 0);
    EXPECT_EQ(FilledButtons(), 0);
    EXPECT_TRUE(driver->Logs().Contains("Checking---"));
}

// An address of the test server (or a whole address) and what its failure logs.
struct Fault {
    const char* path;
    const char* logged;
};

// A list that cannot be had leaves the cache as it was and logs the transport's words.
class ListFaultTest : public PromoTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(ListFaultTest, TheCacheStaysAndTheErrorIsLogged) {
    std::string path = GetParam().path;
    // The word stands for an address that refuses connections, known only at run time, so it
    // cannot be written into the table of cases.
    if (path == "refused") path = TestHttpServer::RefusedUrl();
    Boot("", true,
         [&] {
             Cache(3);
             Prefs::SetInt("ZK_GDPR", 1);
         },
         [&](engine::Json& s) {
             s["moreGamesTxtFileUrl"] = path.find(':') != std::string::npos ? path : server.Url(path);
             // The limit appears in the text that the two /huge cases look for, so the number here
             // and the one in those cases have to change together.
             s["promoListMaxBytes"] = 4096;
         });
    ASSERT_TRUE(RunUntil([&] { return driver->Logs().Contains(GetParam().logged); }));
    // Runs on after the error, so that an update started in spite of it would have time to touch
    // the count or the files.
    driver->Seconds(2);
    EXPECT_EQ(Prefs::GetInt("ZK_OfflineImages"), 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ReadFile(CacheFile(k)), Picture(k));
    EXPECT_FALSE(driver->Logs().Contains("SERVER UPDATE FOUND"));
    // The panel still comes from the cache.
    EXPECT_EQ(FilledButtons(), 3);
}

// The second value is matched as a part of the log: "onnect" leaves out the first letter and so
// fits the word with or without a capital.
INSTANTIATE_TEST_SUITE_P(Faults, ListFaultTest,
                         ::testing::Values(Fault{"refused", "onnect"},
                                           Fault{"/status/404", "HTTP/1.1 404 Not Found"},
                                           Fault{"/status/500", "HTTP/1.1 500 Internal Server Error"},
                                           Fault{"/stall", "timed out"},
                                           Fault{"/huge", "larger than the limit of 4096 bytes"},
                                           Fault{"/huge-chunked", "larger than the limit of 4096 bytes"},
                                           Fault{"/truncated", "transfer closed"},
                                           Fault{"/to-file", "file"},
                                           Fault{"file:///etc/passwd", "only http and https"}));

TEST_F(PromoTest, AListOverTheRecordLimitIsRefused) {
    server.Serve("/list.txt", ServeList(4));
    // Four records against a limit of 3 lose the whole list instead of being cut to three, which
    // is why the count is 0 and not even the first picture is requested.
    Boot("/list.txt", true, {}, [](engine::Json& s) { s["promoMaxRecords"] = 3; });
    ASSERT_TRUE(RunUntil([&] { return driver->Logs().Contains("Promotion list refused: 4 records"); }));
    EXPECT_EQ(Server()->RecordCount(), 0);
    EXPECT_EQ(server.Hits("/img/0.png"), 0);
}

// Pictures that fail: the error is logged, nothing that is not a picture reaches the cache.
TEST_F(PromoTest, APictureThatTurnsBadForTheCacheIsNotWritten) {
    std::string text = ServeList(2);
    Boot("", true, {}, [&](engine::Json& s) { s["moreGamesTxtFileUrl"] = server.Url("/list.txt"); });
    // The first answer for picture 1 is a picture, the second (for the cache) is not.
    server.Serve("/list.txt", text);
    server.ServeSequence("/img/1.png", {Picture(1), "<html>gone</html>"});
    ASSERT_TRUE(RunUntil([&] { return driver->Logs().Contains(engine::Log::Level::Error, "could not be decoded"); }));
    // The count covers the pictures really written, so one good and one bad give 1. It is waited
    // for separately because the error can be logged before the count is stored.
    ASSERT_TRUE(RunUntil([&] { return Prefs::GetInt("ZK_OfflineImages") == 1; }));
    EXPECT_EQ(ReadFile(CacheFile(0)), Picture(0));
    EXPECT_FALSE(fs::exists(CacheFile(1)));
}

class PictureFaultTest : public PromoTest, public ::testing::WithParamInterface<Fault> {};

// Record 0 is sound and record 1 fails on its first download, before any caching. That holds back
// the entire set: no button is filled and no Images folder appears. It differs from a picture that
// fails on its second download, where the good one is still cached.
TEST_P(PictureFaultTest, TheCacheGetsNothingAndThePanelWaits) {
    std::string list = ServeList(1) + "\n";
    list = server.Url("/img/0.png") + "\n" + StoreLink(0) + "\nGame 0\n" +
           (std::string(GetParam().path).find(':') != std::string::npos ? GetParam().path : server.Url(GetParam().path)) +
           "\n" + StoreLink(1) + "\nGame 1";
    server.Serve("/list.txt", list);
    server.Serve("/fake.png", "GIF89a not what we take");
    // Pictures have a limit of their own, apart from the one for the list. The /huge case expects
    // this same 8192 in its message.
    Boot("/list.txt", true, {}, [](engine::Json& s) { s["promoPictureMaxBytes"] = 8192; });
    ASSERT_TRUE(RunUntil([&] { return driver->Logs().Contains(GetParam().logged); }));
    driver->Seconds(2);
    EXPECT_EQ(Prefs::GetInt("ZK_OfflineImages"), 0);
    EXPECT_FALSE(fs::exists(driver->DataDir() + "/data/Images"));
    EXPECT_EQ(FilledButtons(), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, PictureFaultTest,
                         ::testing::Values(Fault{"/status/404", "HTTP/1.1 404 Not Found"},
                                           Fault{"/fake.png", "could not be decoded"},
                                           Fault{"/huge", "larger than the limit of 8192 bytes"},
                                           Fault{"/truncated", "transfer closed"},
                                           Fault{"/to-file", "file"},
                                           Fault{"/stall", "timed out"}));

// One record against three cached pictures is a change of length too, so a shorter list also gets
// the folder deleted and rebuilt. Two kinds of link lie in the way, one to a folder and one to a
// file; the links have to go while their targets stay.
TEST_F(PromoTest, DeletingTheDataFolderNeverReachesThroughALink) {
    const fs::path outside = fs::temp_directory_path() / ("pq-outside-" + std::to_string(::getpid()));
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "not the game's";
    server.Serve("/list.txt", ServeList(1));
    Boot("/list.txt", true, [&] {
        Cache(3);
        fs::create_symlink(outside, driver->DataDir() + "/data/Images/elsewhere");
        fs::create_symlink(outside / "keep.txt", driver->DataDir() + "/data/linked.txt");
    });
    ASSERT_TRUE(RunUntil([&] { return Prefs::GetInt("ZK_OfflineImages") == 1; }));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    // symlink_status looks at the link itself. A plain exists would follow it and report a
    // dangling link as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(driver->DataDir() + "/data/Images/elsewhere")));
    testing_support::RemoveFolder(outside);
}

// Here the data folder itself is the link. Its target has an Images folder too, so a deletion or a
// cache write that went through the link would land in a folder of the same name outside.
TEST_F(PromoTest, ADataFolderThatIsALinkIsUnlinkedNotEmptied) {
    const fs::path outside = fs::temp_directory_path() / ("pq-outside-data-" + std::to_string(::getpid()));
    fs::create_directories(outside / "Images");
    std::ofstream(outside / "Images" / "keep.txt") << "not the game's";
    server.Serve("/list.txt", ServeList(1));
    Boot("/list.txt", true, [&] { fs::create_symlink(outside, driver->DataDir() + "/data"); });
    ASSERT_TRUE(RunUntil([&] { return Prefs::GetInt("ZK_OfflineImages") == 1; }));
    EXPECT_TRUE(fs::exists(outside / "Images" / "keep.txt"));
    // By now a real folder has to stand where the link was, so the picture read next was not
    // stored through it.
    EXPECT_FALSE(fs::is_symlink(driver->DataDir() + "/data"));
    EXPECT_EQ(ReadFile(CacheFile(0)), Picture(0));
    testing_support::RemoveFolder(outside);
}

TEST_F(PromoTest, AnEmptyListAddressKeepsTheFrameworkOffline) {
    // Boot goes online by default, so the missing address alone is what keeps records from
    // arriving.
    Boot("");
    driver->Seconds(3);
    EXPECT_TRUE(driver->Logs().Contains("No promotion list address is set"));
    EXPECT_EQ(Server()->RecordCount(), 0);
    EXPECT_FALSE(PanelOpen());
}

// Three of the four pictures can still be read, but the offline set is used whole or not at all.
// Setting the count back to 0 also makes a later list differ in length from the cache, which is
// what starts a rebuild.
TEST_F(PromoTest, ACountedPictureMissingFromTheCacheDropsTheOfflineSet) {
    Boot("/list.txt", false, [&] {
        Cache(4);
        fs::remove(CacheFile(2));
    });
    driver->Seconds(2);
    EXPECT_TRUE(driver->Logs().Contains("Cached promotion picture missing or unreadable: Image2.png"));
    EXPECT_TRUE(Server()->listOfOfflineImages.empty());
    EXPECT_EQ(Prefs::GetInt("ZK_OfflineImages"), 0);
    EXPECT_EQ(FilledButtons(), 0);
    EXPECT_FALSE(PanelOpen()) << "no panel of placeholders opens while the set waits to be rebuilt";
}

// Promotion pictures are held no larger than the buttons that show them and,
// all together, within the budget: online, and when read back from the cache.
TEST_F(PromoTest, PicturesAreDecodedToTheirButtonsSizeWithinTheBudget) {
    const std::string large = TestHttpServer::Png(1024, 1024, engine::Color(0.9f, 0.3f, 0.1f, 1));
    std::string list;
    for (int k = 0; k < 4; ++k) {
        server.Serve("/large/" + std::to_string(k) + ".png", large);
        list += (k ? "\n" : "") + server.Url("/large/" + std::to_string(k) + ".png") + "\n" + StoreLink(k) + "\nGame";
    }
    server.Serve("/list.txt", list);
    // Room for four pictures of 40 x 40.
    const int budget = 4 * 4 * 40 * 40;
    // The budget comes to 25600 bytes. At 4 bytes a pixel, four pictures get 6400 each, which is
    // 40 x 40. The buttons would take more than 100 pixels a side, as the next test shows, so the
    // budget decides the width here.
    Boot("/list.txt", true, {}, [&](engine::Json& s) { s["promoPictureBudgetBytes"] = budget; });
    ASSERT_TRUE(RunUntil([&] { return Prefs::GetInt("ZK_OfflineImages") == 4 && FilledButtons() == 4; }));
    std::size_t held = 0;
    for (const auto& sprite : Server()->listOfDownloadedSprites) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->texture->width(), 40);
        held += 4u * sprite->texture->width() * sprite->texture->height();
    }
    EXPECT_LE(held, static_cast<std::size_t>(budget));
    EXPECT_EQ(ReadFile(CacheFile(3)), large) << "the cache keeps the bytes as they came";
}

TEST_F(PromoTest, CachedPicturesAreReadToTheirButtonsSize) {
    const std::string large = TestHttpServer::Png(1024, 1024, engine::Color(0.9f, 0.3f, 0.1f, 1));
    Boot("/list.txt", false, [&] {
        Cache(3);
        // The large files have to be written after Cache, which puts its own small pictures under
        // the same names; the count and the store links it set stay valid.
        for (int k = 0; k < 3; ++k) std::ofstream(CacheFile(k), std::ios::binary) << large;
        // The consent card was answered earlier: the panel need not wait for it.
        Prefs::SetInt("ZK_GDPR", 1);
    });
    ASSERT_TRUE(RunUntil([&] { return PanelOpen() && FilledButtons() == 3; }));
    // The side follows from the buttons, so it is bounded and not fixed. Being under 1024 proves
    // that the pictures were scaled down on reading.
    const int side = Server()->buttonPictureSide;
    EXPECT_GT(side, 100);
    EXPECT_LT(side, 1024);
    ASSERT_EQ(Server()->listOfOfflineImages.size(), 3u);
    for (const auto& sprite : Server()->listOfOfflineImages) EXPECT_EQ(sprite->texture->width(), side);
    const std::vector<Shown> shown = Buttons();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown[i].width, side);
}

// A store link goes to the preferences only when it is a web link of at most
// 2 KiB: one of a million quotes (twice that once written) cannot push the
// preference file past what it reads back, and the player's choices stay.
TEST_F(PromoTest, AStoreLinkTooLongOrNotForTheWebIsDroppedAndThePreferencesStay) {
    for (int k = 0; k < 3; ++k) server.Serve("/img/" + std::to_string(k) + ".png", Picture(k));
    const std::string list = server.Url("/img/0.png") + "\n" + std::string(1000000, '"') + "\nGame 0\n" +
                             server.Url("/img/1.png") + "\nftp://store.example/app1\nGame 1\n" +
                             server.Url("/img/2.png") + "\n" + StoreLink(2) + "\nGame 2";
    server.Serve("/list.txt", list);
    // Two MiB lets in a list of just over a million bytes, so the check on the link decides this
    // case and not the limit on the list.
    Boot("/list.txt", true, {}, [](engine::Json& s) { s["promoListMaxBytes"] = 2 << 20; });
    Prefs::SetString("language", "ru");
    // All three pictures are counted: a dropped link does not take its picture with it.
    ASSERT_TRUE(RunUntil([&] { return Prefs::GetInt("ZK_OfflineImages") == 3; }));
    const auto& logs = driver->Logs();
    EXPECT_TRUE(logs.Contains("the store link of record 0 is dropped (1000000 bytes, longer than 2048)"));
    EXPECT_TRUE(logs.Contains("the store link of record 1 is dropped (not an http or https link)"));
    // The fallback "absent" tells a key stored with empty text from a key that was not written at
    // all.
    EXPECT_EQ(Prefs::GetString("AppUrl0", "absent"), "");
    EXPECT_EQ(Prefs::GetString("AppUrl1", "absent"), "");
    EXPECT_EQ(Prefs::GetString("AppUrl2"), StoreLink(2));
    // Drops the values held in memory, so the reads below have to come from the file.
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetString("language"), "ru") << "the file reads back whole";
    EXPECT_EQ(Prefs::GetInt("ZK_OfflineImages"), 3);
    EXPECT_LT(fs::file_size(Prefs::FilePath()), engine::FileLimits::prefs);
}

TEST_F(PromoTest, AStoredCountOutOfRangeIsBounded) {
    Boot("/list.txt", false, [&] {
        // The flag has to be 1, or the start would count as a first run and clear the stored count
        // before it could be bounded.
        Prefs::SetInt("ZK_DirectoryExists", 1);
        Prefs::SetInt("ZK_OfflineImages", 2000000000);
    });
    driver->Seconds(2);
    // Two billion still fits an int, so it is read back as it is and has to be cut to maxRecords.
    EXPECT_LE(Server()->imgOfflineCount, Server()->maxRecords);
}

TEST_F(PromoTest, AFirstRunClearsALeftoverCacheFolder) {
    Boot("", false, [&] {
        Cache(2);
        // Set after Cache, so that Boot finds a filled folder together with a flag that denies it.
        // The flag wins and the leftovers go; it then becomes 1, which keeps the next start from
        // clearing again.
        Prefs::SetInt("ZK_DirectoryExists", 0);
    });
    driver->Frames(2);
    EXPECT_TRUE(driver->Logs().Contains("Directory Found, Deleted"));
    EXPECT_FALSE(fs::exists(driver->DataDir() + "/data/Images"));
    EXPECT_EQ(Prefs::GetInt("ZK_OfflineImages"), 0);
    EXPECT_EQ(Prefs::GetInt("ZK_DirectoryExists"), 1);
}

}  // namespace

namespace {

// The framework's consent card has the screen first: the panel waits until it
// is answered, so a tap meant for the card never lands on a store link.
TEST_F(PromoTest, ThePanelWaitsUntilTheConsentCardIsAnswered) {
    Boot("/list.txt", false, [&] { Cache(5); });
    // Two seconds are past the panel's one-second delay, so what still holds it back is the card.
    driver->Seconds(2);
    ASSERT_TRUE(driver->IsActive("Canvas/Buttons/DevGdprPanel"));
    EXPECT_FALSE(PanelOpen()) << "not over the consent card";
    // Declining is an answer as well: the panel depends on the card being gone, not on consent
    // being given.
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/DevGdprPanel/Card/Decline"));
    driver->Seconds(0.5f);
    EXPECT_TRUE(PanelOpen()) << "once nothing else is open";
    EXPECT_TRUE(links->opened.empty());
}

// Offline with no picture kept there is nothing to show: no panel of empty
// places opens, however often the player comes back to the menu.
TEST_F(PromoTest, OfflineWithNothingCachedThePanelStaysShut) {
    // With the consent already answered, the empty cache is the one reason left for the panel to
    // stay shut.
    Boot("/list.txt", false, [&] { Prefs::SetInt("ZK_GDPR", 1); });
    for (int visit = 0; visit < 3; ++visit) {
        engine::SceneManager::LoadScene(scenes::menu);
        driver->Seconds(2);
        EXPECT_FALSE(PanelOpen()) << "visit " << visit;
    }
}

}  // namespace
