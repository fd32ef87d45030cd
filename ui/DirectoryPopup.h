#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "content/CurrentTask.h"
#include "content/LevelInfo.h"
#include "content/TasksDictionary.h"
#include "engine/core/Component.h"
#include "engine/core/NameIndex.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/SubData.h"

namespace ui {

// The category browser: one button per category with its picture, title and
// progress, locked categories greyed out, and with groups enabled one button per
// group first. It sits on the scrolling container of the browser panel and
// builds its buttons once, when the panel is first shown. An open unfinished
// category loads the level scene, a finished one opens its gallery.
class DirectoryPopup : public engine::Component {
public:
    // Set by the scene.
    const engine::Template* directoryButtonPrefab = nullptr;
    const engine::Template* galleryPrefab = nullptr;
    engine::Ref<engine::Button> back;
    engine::Ref<engine::GameObject> mainTransform;
    std::shared_ptr<engine::Sprite> defaultPicture;
    // The track of a locked card's progress bar: an empty bar, not a full white one.
    std::optional<engine::Color> lockedBar;

    // Names of the unlocked categories; none while level locking is off.
    std::optional<std::vector<std::string>> openedDirs;
    std::shared_ptr<content::LevelInfo> currentInfo;
    content::CurrentTask currentTask;
    // With groups enabled: one entry per group title, plus "main" for the top level.
    std::optional<std::map<std::string, SubData>> subDirs;
    // Group titles in the order their entries were added ("main" first).
    std::vector<std::string> subDirsOrder;

    // The categories this opening of the browser unlocked, in order.
    std::vector<std::string> unlockedNow;
    // True once every button is made.
    bool built = false;

    // "main" while the top level is shown, else the title of the open group.
    static inline std::string currentState = "main";

    // Hides the buttons of the open group and shows those of key.
    void SwitchCategories(const std::string& key);
    // Shows or hides a button, keeping the content's height in step.
    void HandleButton(engine::Button* button, bool enabled);
    bool CheckIsLocked(const std::string& name) const;
    // True when every unlocked category is completed (also when none is).
    bool CheckIsCompleted();
    // The category's picture now: its icon for text-only modes, else its last solved task.
    std::shared_ptr<engine::Sprite> CreateSprite(const std::string& name);
    std::shared_ptr<engine::Sprite> CreateIcon(const std::string& iconName);
    void SpawnGallery(const std::string& name);
    // A locked card was tapped: "wrong", and a short note says how it opens.
    void ShowLockedNote();
    // How long the note stays.
    static constexpr float lockedNoteSeconds = 2.5f;
    void AddToSubcategory(engine::Button* button, const std::string& name, bool isCompleted);
    void SetDirectoryData(engine::Button* button, const std::string& name);
    void SetMainCategoryData(engine::Button* button, const std::string& key);
    // Makes the buttons; waits for the content first.
    engine::Routine SpawnDirectories();
    // Widens the browser on tall or wide screens.
    void CheckResolution();

    // Pictures of cards in or near view still waiting to be decoded (the browser
    // decodes them a few per frame, as thumbnails at the size they are shown;
    // cards far from view, or of a closed group, wait until they come near).
    int PendingPictures() const;

    static void ResetStatics() { currentState = "main"; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    // The open gallery: it goes when the browser does.
    engine::Ref<engine::GameObject> gallery;
    struct PendingPicture {
        engine::Ref<engine::Image> image;
        std::string path;
        bool loaded = false;
    };

    // Whether the image is shown and lies within this many screens of the visible one.
    static bool NearView(const engine::Image* image, float screens);
    // Rebuilds `placed` and `holding` after cards were shown, hidden or added.
    void PlacePictures();
    // The cards of `placed` whose rows lie within this many screens of the visible one.
    std::pair<std::size_t, std::size_t> NearRange(float screens) const;
    static void Release(PendingPicture& p);
    // Decodes the card's thumbnail; false while the card has no size yet.
    static bool LoadPicture(PendingPicture& p);

    // Whether the category shows its icon instead of a task picture.
    bool ShowsIcon(const content::TasksDictionary& category) const;
    const content::TasksDictionary* Category(const std::string& name) const;
    // The resource path of the category's picture, for solved tasks.
    std::string PicturePath(const std::string& name, int solved) const;
    // Asks for the category's picture: decoded later, or logged now when it is missing.
    void RequestPicture(engine::Image* image, const std::string& name, int solved);
    std::vector<content::TasksDictionary> Ordered() const;
    static void SetProgressBar(engine::GameObject* button, float progress);

    // Every card picture the browser asked for, decoded or not, in card order.
    std::vector<PendingPicture> pendingPictures;
    // Indices into pendingPictures: of the cards shown (in the grid's order), and of those holding a picture.
    std::vector<std::size_t> placed;
    std::vector<std::size_t> holding;
    bool placementChanged = false;
    // Where each unlocked name is in openedDirs, so a thousand cards ask in one pass.
    mutable engine::NameIndex<std::string> openedIndex{[](const std::string& name) -> const std::string& { return name; }};
    // The locked-card note on screen, if any.
    engine::Ref<engine::GameObject> lockedNote;
};

}  // namespace ui
