#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/io/ThumbnailDecoder.h"
#include "engine/net/WebRequest.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace promo {

class Dev_MainMenuManager;

// The promotion server client: one object for the whole run. It downloads the
// list of promoted apps (three lines per app: picture address, store link, a
// name), downloads their pictures, keeps them with their links in the data
// folder so the panel also works offline, and puts pictures and links on the
// promotion panel's buttons, in list order or as a random pick of 12.
class Dev_ServerManager : public engine::Component {
public:
    // The live instance, if any.
    static Dev_ServerManager* Instance() { return instance; }

    int32_t imgOfflineCount = 0;
    std::string savePath;
    bool isStatic = false;
    bool isRandom = false;
    bool gdprPopupShown = false;
    bool serverUpdateAvailable = false;
    bool moreGamesPopupShown = false;
    int32_t mainMenuCounter = 0;
    // Set by the scene: the list's address ("" keeps the framework offline) and
    // how much a server may send.
    std::string moreGamesTxtFileUrl;
    std::size_t listMaxBytes = 1u << 20;
    std::size_t pictureMaxBytes = 4u << 20;
    int32_t maxRecords = 300;
    int32_t requestTimeoutSeconds = 30;
    // What the promotion pictures held at once take in all, decoded (a setting),
    // and the side in pixels of the button that shows one (set by the scene).
    std::size_t pictureBudgetBytes = 32u << 20;
    int buttonPictureSide = 384;

    std::vector<std::string> listOfWords;
    std::vector<std::string> listOfAppUrls;
    std::vector<std::string> listOfImagesUrls;
    std::vector<std::string> listOfNameUrls;
    // Entry k is the picture of record k, null until it has arrived.
    std::vector<std::shared_ptr<engine::Sprite>> listOfDownloadedSprites;
    std::vector<int> listOfRandomIndex;
    std::vector<std::shared_ptr<engine::Texture2D>> listOfTextures;
    std::vector<std::shared_ptr<engine::Sprite>> listOfOfflineImages;
    std::vector<std::string> listOfOfflineLinks;

    // Downloads and splits the list; starts the picture downloads when the cache is out of date.
    engine::Routine DownloadTextData(std::string url);
    // Once the pictures are ready, fills the panel's buttons.
    engine::Routine SetGameImagesToButtons();
    // Downloads the picture of record k into memory, then stores every store link.
    engine::Routine DownloadAndStoreSpritesToList(std::string url, int k);
    // Downloads one picture into the cache folder as imgName.
    engine::Routine DownloadOfflineImages(std::string url, std::string unusedSavePath, std::string imgName);
    // Opens the panel and fills it from the cache.
    engine::Routine OpenAndSetMoreGamesItemsOffline(bool openMoreGames);
    // Reads the cached pictures into listOfOfflineImages.
    void GetOfflineImagesFromDisk(const std::string& unusedPath);
    // Reads the cached store links into listOfOfflineLinks.
    void GetOfflineAppLinks();
    // Writes bytes to path off the frame, creating its folder; ends once they
    // landed, logging where they went or why not.
    engine::Routine saveImage(std::string path, std::string imageBytes);
    // Reads a cached picture; null (the reason in why) when the file is missing,
    // larger than pictureMaxBytes, or not a picture within the size limit.
    std::shared_ptr<engine::Texture2D> LoadPNG(const std::string& filePath, std::string* why = nullptr) const;

    // The side in pixels each of count pictures is decoded to: the button's, or
    // less, so that count of them keep to pictureBudgetBytes.
    int PictureSide(int count) const;
    // How many pictures may be on their way at once (downloading, waiting to be
    // decoded or written): their bodies together stay within half the budget.
    int PictureSlots() const;
    // The cached pictures are being read (GetOfflineImagesFromDisk): the offline set is not known yet.
    bool OfflineLoading() const { return offlineLoading; }

    // The record count: lines 0, 3, 6, ... of the list.
    int RecordCount() const { return static_cast<int>(listOfImagesUrls.size()); }
    // Pictures of this run that have arrived in memory.
    int DownloadedCount() const;
    // <data folder>/data/Images, where the pictures are cached.
    std::string CacheFolder() const;
    // Removes <data folder>/data and what is in it, never anything a link inside points to.
    void DeleteDataFolder() const;

    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Puts picture and link of record r on panel button i.
    static void FillButton(Dev_MainMenuManager& menu, int i, int r, const std::shared_ptr<engine::Sprite>& picture,
                           const std::string& link);
    // What one request may take and hold.
    engine::WebRequestLimits Limits(std::size_t maxBytes) const;
    // Draws a record not used yet in this fill.
    int DrawUnusedRecord(int count);
    // Reads the count cached pictures off the frame, each to fit side x side, then makes them the offline set.
    engine::Routine CollectOfflineImages(int count, int side, int generation);
    // Forgets the offline set, and a reading of it under way.
    void DropOfflineSet();

    // Pictures on their way now; shared with each routine that holds a slot.
    std::shared_ptr<int> picturesOnTheirWay = std::make_shared<int>(0);
    bool offlineLoading = false;
    // Grows whenever the offline set is dropped, so a reading begun before lands nowhere.
    int offlineGeneration = 0;

    static inline Dev_ServerManager* instance = nullptr;
};

// Removes <data folder>/data/sub (or data itself when sub is empty) without
// following a link out of it; true when something was there.
bool RemoveInsideDataFolder(const std::string& sub, std::error_code& ec);

// A sprite of the whole texture with its pivot at the bottom-left corner.
std::shared_ptr<engine::Sprite> WholeSprite(const std::shared_ptr<engine::Texture2D>& texture);

// "/" becomes "\" in the paths the cache messages name.
std::string BackslashPath(std::string path);

}  // namespace promo
