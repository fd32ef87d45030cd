#include "promo/Dev_ServerManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileWriter.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/InternetReachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopupMotion.h"
#include "engine/ui/Text.h"
#include "promo/Dev_ButtonManager.h"
#include "promo/Dev_MainMenuManager.h"
#include "promo/PromotionList.h"

namespace promo {

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

constexpr int panelButtons = 12;

// One picture on its way, for as long as its routine holds it.
struct PictureSlot {
    explicit PictureSlot(std::shared_ptr<int> count) : onTheirWay(std::move(count)) { ++*onTheirWay; }
    ~PictureSlot() { --*onTheirWay; }
    PictureSlot(const PictureSlot&) = delete;
    PictureSlot& operator=(const PictureSlot&) = delete;
    std::shared_ptr<int> onTheirWay;
};
// More lines than this select the random pick.
constexpr std::size_t staticLineLimit = 38;

}  // namespace

// Removes <data folder>/data/sub (or data itself for ""). A link on the way
// is removed as a link and nothing is looked up through it; remove_all does
// the same for the links inside. True when something was there.
bool RemoveInsideDataFolder(const std::string& sub, std::error_code& ec) {
    fs::path at = fs::path(engine::Paths::persistentDataPath()) / "data";
    std::vector<std::string> parts;
    if (!sub.empty()) parts.push_back(sub);
    // Walks from the data folder down to the target, testing each step before going deeper. For
    // "Images", i = 0 tests data and i = 1 tests data/Images; for an empty sub only data is
    // tested. Testing the parent first matters, because a link at data would otherwise be followed
    // when its child is looked up.
    for (std::size_t i = 0;; ++i) {
        const fs::file_status status = fs::symlink_status(at, ec);
        // A status that cannot be read counts as nothing there, and the error is cleared, so
        // callers see an error only from a removal.
        if (ec || !fs::exists(status)) {
            ec.clear();
            return false;
        }
        if (fs::is_symlink(status)) {
            fs::remove(at, ec);
            return true;
        }
        if (i == parts.size()) break;
        at /= parts[i];
    }
    fs::remove_all(at, ec);
    return true;
}

std::shared_ptr<engine::Sprite> WholeSprite(const std::shared_ptr<engine::Texture2D>& t) {
    return engine::Sprite::Create(t, engine::Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())),
                                  {0, 0});
}

std::string BackslashPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

engine::WebRequestLimits Dev_ServerManager::Limits(std::size_t maxBytes) const {
    engine::WebRequestLimits limits;
    limits.maxBytes = maxBytes;
    // The default of 30 seconds gives 30000 ms in total and 10000 ms to connect. A setting of 5
    // gives 5000 ms for both, as connecting may not outlast the whole request, and 0 or a negative
    // setting is raised to one second.
    limits.totalTimeoutMs = std::clamp(requestTimeoutSeconds, 1, 600) * 1000L;
    limits.connectTimeoutMs = std::min(limits.totalTimeoutMs, 10000L);
    return limits;
}

void Dev_ServerManager::ResetStatics() { instance = nullptr; }

void Dev_ServerManager::Awake() {
    // Exactly one client lives: a later one (the menu scene entered again) goes at once.
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

// A duplicate discarded in Awake also ends here; the test keeps it from clearing the pointer to
// the live instance.
void Dev_ServerManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string Dev_ServerManager::CacheFolder() const { return engine::Paths::Join(savePath, "Images"); }

// Entries are null until their picture arrives, so the size of the list alone would count pending
// downloads too.
int Dev_ServerManager::DownloadedCount() const {
    return static_cast<int>(std::count_if(listOfDownloadedSprites.begin(), listOfDownloadedSprites.end(),
                                          [](const auto& s) { return s != nullptr; }));
}

void Dev_ServerManager::DeleteDataFolder() const {
    // Pictures still on their way to the cache land first, so none lands after the folder went.
    engine::FileWriter::Wait(savePath + "/");
    std::error_code ec;
    RemoveInsideDataFolder("", ec);
    if (ec)
        engine::Log::Warning("Failed To Delete: " + BackslashPath(savePath) + " (" + ec.message() + ")");
}

void Dev_ServerManager::Start() {
    // A duplicate that Awake has marked for destruction must not start downloads or touch the
    // cache.
    if (instance != this) return;
    savePath = engine::Paths::Join(engine::Paths::persistentDataPath(), "data");
    // Without the flag, an Images folder on disk has no count that vouches for it, so it is
    // removed and the count starts at 0. The flag is set last, so a run that stops before this
    // point repeats the cleanup.
    if (Prefs::GetInt("ZK_DirectoryExists", 0) == 0) {
        std::error_code ec;
        if (RemoveInsideDataFolder("Images", ec)) {
            engine::Log::Message("Directory Found, Deleted");
        } else {
            engine::Log::Message("Directory Not Found");
        }
        Prefs::SetInt("ZK_OfflineImages", 0);
        Prefs::SetInt("ZK_DirectoryExists", 1);
    }
    // The stored count is outside input: it never exceeds what a list may hold.
    imgOfflineCount = std::clamp(Prefs::GetInt("ZK_OfflineImages", 0), 0, maxRecords);

    if (engine::InternetReachability::Current() != engine::NetworkReachability::NotReachable) {
        if (moreGamesTxtFileUrl.empty()) {
            engine::Log::Message("No promotion list address is set: the promotion panel stays offline");
        } else {
            // Both routines start together: the fill polls until the first has delivered the list
            // and the pictures are ready.
            StartCoroutine(DownloadTextData(moreGamesTxtFileUrl));
            StartCoroutine(SetGameImagesToButtons());
        }
    }
    // Until the list has arrived RecordCount() is 0, so a stored count of 1 or more is enough to
    // show the cache, online as well as offline.
    if (imgOfflineCount >= 1 && imgOfflineCount >= RecordCount() && !serverUpdateAvailable) {
        engine::Log::Message("Going To Get Offlline Images");
        GetOfflineImagesFromDisk(CacheFolder());
        // Has to follow the picture load, since it reads one link for each picture loaded.
        GetOfflineAppLinks();
        if (!moreGamesPopupShown) {
            StartCoroutine(OpenAndSetMoreGamesItemsOffline(true));
            engine::Log::Message("Server Manager SHOW MORE GAMES POPUP");
        }
    }
}

engine::Routine Dev_ServerManager::DownloadTextData(std::string url) {
    auto first = engine::WebRequest::Get(url, Limits(listMaxBytes));
    co_await first->SendWebRequest();
    if (first->result() != engine::WebRequest::Result::Success) {
        engine::Log::Message(first->error());
        co_return;
    }
    auto request = engine::WebRequest::Get(url, Limits(listMaxBytes));
    co_await request->SendWebRequest();
    if (request->result() != engine::WebRequest::Result::Success) {
        engine::Log::Message(request->error());
        co_return;
    }

    std::string refused;
    std::optional<PromotionList> list = PromotionList::Parse(request->text(), maxRecords, &refused);
    if (!list) {
        engine::Log::Warning(refused);
        co_return;
    }
    for (const std::string& line : list->DropBadStoreLinks()) engine::Log::Warning(line);
    listOfWords.insert(listOfWords.end(), list->lines.begin(), list->lines.end());
    listOfImagesUrls.insert(listOfImagesUrls.end(), list->imageUrls.begin(), list->imageUrls.end());
    listOfAppUrls.insert(listOfAppUrls.end(), list->appUrls.begin(), list->appUrls.end());
    listOfNameUrls.insert(listOfNameUrls.end(), list->names.begin(), list->names.end());
    listOfDownloadedSprites.resize(listOfImagesUrls.size());
    if (listOfWords.size() > staticLineLimit) {
        isRandom = true;
    } else {
        isStatic = true;
    }

    const int count = RecordCount();
    if (imgOfflineCount != count) {
        Prefs::SetInt("ZK_OfflineImages", 0);
        DeleteDataFolder();
        serverUpdateAvailable = true;
        // The cached set is about to be rebuilt: its pictures and links are not the list's.
        DropOfflineSet();
        engine::Log::Message("SERVER UPDATE FOUND, GOING TO UPDATE DATA");
        for (int k = 0; k < count; ++k) StartCoroutine(DownloadAndStoreSpritesToList(listOfImagesUrls[k], k));
    }
    if (count >= 1 && (imgOfflineCount != count || serverUpdateAvailable)) {
        DeleteDataFolder();
        for (int k = 0; k < count; ++k)
            StartCoroutine(DownloadOfflineImages(listOfImagesUrls[k], savePath, "Image" + std::to_string(k) + ".png"));
    }
}

int Dev_ServerManager::PictureSlots() const {
    return static_cast<int>(std::clamp<std::size_t>(pictureBudgetBytes / 2 / std::max<std::size_t>(1, pictureMaxBytes), 1, 8));
}

int Dev_ServerManager::PictureSide(int count) const {
    const double share = static_cast<double>(pictureBudgetBytes) / (4.0 * std::max(1, count));
    return std::clamp(static_cast<int>(std::sqrt(share)), 1, std::max(1, buttonPictureSide));
}

engine::Routine Dev_ServerManager::DownloadAndStoreSpritesToList(std::string url, int k) {
    // A few at a time, so a list of large pictures never holds all their bodies at once.
    co_await engine::WaitUntil([this] { return *picturesOnTheirWay < PictureSlots(); });
    const PictureSlot slot(picturesOnTheirWay);
    // The bytes come as they are; only the button-sized picture is decoded, off the frame.
    const engine::WebRequestLimits limits = Limits(pictureMaxBytes);
    auto request = engine::WebRequest::Get(url, limits);
    co_await request->SendWebRequest();
    std::string why;
    if (request->result() != engine::WebRequest::Result::Success) {
        engine::Log::Message(request->error());
    } else if (!engine::WebRequest::PictureFits(request->data(), limits.maxPictureSide, &why)) {
        engine::Log::Message(why);
    } else {
        const int side = PictureSide(RecordCount());
        auto job = engine::ThumbnailDecoder::Decode(request->TakeData(), side, side);
        request.reset();
        co_await engine::WaitUntil([decode = job.get()] { return decode->Done(); });
        if (!job->Texture()) {
            engine::Log::Message("The picture could not be decoded (" + job->Error() + ")");
        } else if (k >= 0 && k < static_cast<int>(listOfDownloadedSprites.size())) {
            job->Texture()->name = url;
            listOfDownloadedSprites[k] = WholeSprite(job->Texture());
        }
    }
    for (std::size_t i = 0; i < listOfAppUrls.size(); ++i)
        Prefs::SetString("AppUrl" + std::to_string(i), listOfAppUrls[i]);
}

engine::Routine Dev_ServerManager::DownloadOfflineImages(std::string url, std::string unusedSavePath,
                                                          std::string imgName) {
    if (DownloadedCount() < RecordCount()) {
        co_await engine::WaitForSeconds(1);
        StartCoroutine(DownloadOfflineImages(std::move(url), std::move(unusedSavePath), std::move(imgName)));
        co_return;
    }
    // Held until the picture is on disk: the bytes live until then.
    co_await engine::WaitUntil([this] { return *picturesOnTheirWay < PictureSlots(); });
    const PictureSlot slot(picturesOnTheirWay);
    const engine::WebRequestLimits limits = Limits(pictureMaxBytes);
    auto request = engine::WebRequest::Get(url, limits);
    co_await request->SendWebRequest();
    std::string why;
    if (request->result() == engine::WebRequest::Result::Success &&
        !engine::WebRequest::PictureFits(request->data(), limits.maxPictureSide, &why)) {
        engine::Log::Error(why);
        co_return;
    }
    if (request->result() != engine::WebRequest::Result::Success) {
        engine::Log::Error(request->error());
        co_return;
    }
    // Only what decodes as a picture reaches the cache: it is decoded off the
    // frame to a single pixel, which keeps nothing of it in memory but its bytes.
    auto check = engine::ThumbnailDecoder::Decode(request->TakeData(), 1, 1, true);
    request.reset();
    co_await engine::WaitUntil([decode = check.get()] { return decode->Done(); });
    if (!check->Error().empty()) {
        engine::Log::Error("The picture could not be decoded (" + check->Error() + ")");
        co_return;
    }
    engine::Log::Message("Success");
    // The count goes up only once the picture is on disk, so it never counts a file a crash kept from landing.
    co_await saveImage(engine::Paths::Join(CacheFolder(), imgName), std::move(check->bytes));
    if (Prefs::GetInt("ZK_OfflineImages", 0) < RecordCount())
        Prefs::SetInt("ZK_OfflineImages", Prefs::GetInt("ZK_OfflineImages", 0) + 1);
    imgOfflineCount = Prefs::GetInt("ZK_OfflineImages", 0);
}

engine::Routine Dev_ServerManager::saveImage(std::string path, std::string imageBytes) {
    const std::string folder = fs::path(path).parent_path().string();
    std::string error;
    bool saved = engine::Paths::EnsureFolder(folder);
    if (!saved) {
        error = "cannot create the folder " + folder;
    } else {
        // The write and its flush to the disk run off the frame.
        auto write = engine::FileWriter::Write(path, std::move(imageBytes));
        // The wait holds a plain pointer: write itself lives on in this routine until then.
        co_await engine::WaitUntil([job = write.get()] { return job->Done(); });
        // The outcome is read only after Done() has reported true, when the write has finished.
        saved = write->Ok();
        error = write->Error();
    }
    if (saved) {
        engine::Log::Message("Saved Image To: " + BackslashPath(path));
        co_return;
    }
    engine::Log::Warning("Failed To Save Data to: " + BackslashPath(path));
    engine::Log::Warning("Error: " + error);
}

std::shared_ptr<engine::Texture2D> Dev_ServerManager::LoadPNG(const std::string& filePath, std::string* why) const {
    std::string bytes;
    if (!engine::AtomicFile::Read(filePath, bytes, why, pictureMaxBytes)) return nullptr;
    // The decoder reads the header first and refuses a picture over the size limit.
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    if (!texture->LoadImage(bytes, why)) return nullptr;
    return texture;
}

void Dev_ServerManager::GetOfflineImagesFromDisk(const std::string&) {
    if (offlineLoading) return;
    const int count = std::clamp(Prefs::GetInt("ZK_OfflineImages", 0), 0, maxRecords);
    if (count == 0) return;
    // Read and decoded off the frame, each no larger than its button and all of them within the budget.
    offlineLoading = true;
    StartCoroutine(CollectOfflineImages(count, PictureSide(count), offlineGeneration));
}

engine::Routine Dev_ServerManager::CollectOfflineImages(int count, int side, int generation) {
    // The reading starts once the frame that asked for it is drawn, so it never slows that frame.
    co_await engine::NextFrame{};
    if (generation != offlineGeneration) co_return;
    std::vector<std::shared_ptr<engine::ThumbnailDecoder::Job>> jobs;
    for (int k = 0; k < count; ++k)
        jobs.push_back(engine::ThumbnailDecoder::DecodeFile(CacheFolder() + "/Image" + std::to_string(k) + ".png",
                                                          pictureMaxBytes, side, side));
    co_await engine::WaitUntil([&jobs] {
        return std::all_of(jobs.begin(), jobs.end(), [](const auto& job) { return job->Done(); });
    });
    if (generation != offlineGeneration) co_return;
    offlineLoading = false;
    std::vector<std::shared_ptr<engine::Texture2D>> textures;
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        std::shared_ptr<engine::Texture2D> texture = jobs[k]->Texture();
        if (!texture) {
            // A counted picture that is gone or broken spoils the set: it is
            // dropped and the count cleared, so the next start online rebuilds it.
            engine::Log::Warning("Cached promotion picture missing or unreadable: Image" + std::to_string(k) + ".png (" +
                                 jobs[k]->Error() + "); the cache will be rebuilt");
            Prefs::SetInt("ZK_OfflineImages", 0);
            imgOfflineCount = 0;
            listOfOfflineLinks.clear();
            co_return;
        }
        textures.push_back(std::move(texture));
    }
    for (const auto& texture : textures) listOfOfflineImages.push_back(WholeSprite(texture));
    listOfTextures.insert(listOfTextures.end(), textures.begin(), textures.end());
}

void Dev_ServerManager::DropOfflineSet() {
    ++offlineGeneration;
    offlineLoading = false;
    listOfTextures.clear();
    listOfOfflineImages.clear();
    listOfOfflineLinks.clear();
}

void Dev_ServerManager::GetOfflineAppLinks() {
    // The links of the set being read, or of the set there is.
    const int count = offlineLoading ? std::clamp(Prefs::GetInt("ZK_OfflineImages", 0), 0, maxRecords)
                                     : static_cast<int>(listOfOfflineImages.size());
    listOfOfflineLinks.clear();
    for (int k = 0; k < count; ++k) listOfOfflineLinks.push_back(Prefs::GetString("AppUrl" + std::to_string(k), ""));
}

void Dev_ServerManager::FillButton(Dev_MainMenuManager& menu, int i, int r, const std::shared_ptr<engine::Sprite>& picture,
                                   const std::string& link) {
    // A position outside the panel or an unset button is skipped, so a panel with fewer buttons
    // simply shows fewer pictures.
    if (i < 0 || i >= static_cast<int>(menu.listOfMoreGamesButtons.size())) return;
    engine::Button* button = menu.listOfMoreGamesButtons[i].get();
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->sprite = picture;
        image->color = engine::Color::White();
    }
    if (auto* manager = button->GetComponent<Dev_ButtonManager>()) {
        // The index stored here is the record's and not the button's position; in a random fill
        // button 0 may hold record 17.
        manager->linkIndex = r;
        manager->myUrl = link;
    }
    for (engine::Text* text : button->GetComponentsInChildren<engine::Text>(true)) text->text = "";
    button->interactable = true;
}

// Draws again until the number is new, so fewer than count numbers may be in use on entry, or the
// loop would not end. Both fills keep to this: they clear the list first and draw at most as many
// times as there are pictures.
int Dev_ServerManager::DrawUnusedRecord(int count) {
    int r = engine::Random::Range(0, count);
    while (std::find(listOfRandomIndex.begin(), listOfRandomIndex.end(), r) != listOfRandomIndex.end())
        r = engine::Random::Range(0, count);
    listOfRandomIndex.push_back(r);
    return r;
}

engine::Routine Dev_ServerManager::SetGameImagesToButtons() {
    while (true) {
        co_await engine::WaitForSeconds(1);
        listOfRandomIndex.clear();
        if (engine::SceneManager::GetActiveScene().buildIndex != 0) co_return;
        const int count = RecordCount();
        const bool allInMemory = DownloadedCount() >= count;
        const bool offlineComplete = static_cast<int>(listOfOfflineImages.size()) == count;
        if (count == 0 || (!allInMemory && !offlineComplete)) {
            engine::Log::Message("Checking---");
            if (listOfOfflineImages.empty()) continue;
            co_return;
        }
        break;
    }
    Dev_MainMenuManager* menu = Dev_MainMenuManager::Instance();
    if (Prefs::GetInt("ZK_GDPR", 0) == 1 && Prefs::GetInt("ZK_Download", 0) == 1) {
        engine::Log::Message("OOO 2");
        co_await engine::WaitUntil([] { return !Dev_MainMenuManager::Instance() || !Dev_MainMenuManager::Instance()->Busy(); });
        menu = Dev_MainMenuManager::Instance();
        if (menu && engine::SceneManager::GetActiveScene().buildIndex == 0) menu->OpenMoreGamesPanelByItself();
    }
    if (menu && engine::SceneManager::GetActiveScene().buildIndex == 0) {
        const bool offline = !listOfOfflineImages.empty();
        const auto& pictures = offline ? listOfOfflineImages : listOfDownloadedSprites;
        const auto& links = offline ? listOfOfflineLinks : listOfAppUrls;
        auto linkOf = [&links](int r) { return r < static_cast<int>(links.size()) ? links[r] : std::string(); };
        const int available = static_cast<int>(pictures.size());
        if (isStatic) {
            for (int i = 0; i < DownloadedCount() && i < available; ++i) FillButton(*menu, i, i, pictures[i], linkOf(i));
        } else if (isRandom) {
            const int pick = std::min(panelButtons, available);
            for (int i = 0; i < pick; ++i) {
                int r = DrawUnusedRecord(available);
                FillButton(*menu, i, r, pictures[r], linkOf(r));
            }
        }
    }
    moreGamesPopupShown = true;
}

engine::Routine Dev_ServerManager::OpenAndSetMoreGamesItemsOffline(bool openMoreGames) {
    co_await engine::WaitForSeconds(1);
    // The cached pictures may still be on their way from the disk.
    co_await engine::WaitUntil([this] { return !offlineLoading; });
    // With no picture kept there is nothing to show but placeholders: the panel
    // stays shut, and waits for the set the next connection rebuilds.
    if (listOfOfflineImages.empty()) co_return;
    // It opens by itself only over a menu with nothing else open.
    co_await engine::WaitUntil([] { return !Dev_MainMenuManager::Instance() || !Dev_MainMenuManager::Instance()->Busy(); });
    listOfRandomIndex.clear();
    Dev_MainMenuManager* menu = Dev_MainMenuManager::Instance();
    if (openMoreGames && Prefs::GetInt("ZK_GDPR", 0) == 1 && Prefs::GetInt("ZK_Download", 0) == 1)
        engine::Log::Message("OOO 1");
    if (!menu || engine::SceneManager::GetActiveScene().buildIndex != 0) co_return;
    menu->OpenMoreGamesPanelByItself();
    const int n = static_cast<int>(listOfOfflineImages.size());
    auto linkOf = [this](int r) {
        return r < static_cast<int>(listOfOfflineLinks.size()) ? listOfOfflineLinks[r] : std::string();
    };
    if (n >= panelButtons + 1) {
        for (int i = 0; i < panelButtons; ++i) {
            int r = DrawUnusedRecord(n);
            FillButton(*menu, i, r, listOfOfflineImages[r], linkOf(r));
        }
    } else {
        for (int i = 0; i < n; ++i) FillButton(*menu, i, i, listOfOfflineImages[i], linkOf(i));
    }
}

}  // namespace promo
