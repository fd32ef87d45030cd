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

// The category browser: one card per category with its picture, title and
// progress, locked categories greyed out, and with groups enabled one card per
// group first. It sits on the scrolling container of the browser panel. The
// list of cards is made when the panel is first shown, but a card's objects
// only while its row is on the screen or near it: the grid keeps the place of
// every card, so the list scrolls its whole length, and opening a browser of
// thousands of categories costs what the cards on the screen cost. An open
// unfinished category loads the level scene, a finished one opens its gallery.
class DirectoryPopup : public engine::Component {
public:
    // Set by the scene.
    const engine::Template* directoryButtonPrefab = nullptr;
    const engine::Template* galleryPrefab = nullptr;
    engine::Ref<engine::Button> back;
    engine::Ref<engine::GameObject> mainTransform;
    // The picture of a category not begun: the sprite, or its path, loaded when
    // the first card needs it (the menu's first frame shows no card).
    std::shared_ptr<engine::Sprite> defaultPicture;
    std::string defaultPicturePath;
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
    // True once the list of cards is made and the cards in view are built.
    bool built = false;

    // "main" while the top level is shown, else the title of the open group.
    static inline std::string currentState = "main";

    // Hides the cards of the open group and shows those of key.
    void SwitchCategories(const std::string& key);
    // The card named so (a category's name, or "Group " and a group's title)
    // among those shown, built and in view: the list scrolls to its row first
    // when the row is not wholly in view. Null when no card shown has that name.
    engine::GameObject* ScrollToCard(const std::string& objectName);
    // How many cards the open list shows, built or not.
    int ShownCards() const { return static_cast<int>(shown.size()); }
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
    void AddToSubcategory(std::size_t card, const std::string& name, bool isCompleted);
    void SetDirectoryData(engine::Button* button, const std::string& name);
    void SetMainCategoryData(engine::Button* button, const std::string& key);
    // Makes the list of cards and builds those in view; waits for the content first.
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
    const std::shared_ptr<engine::Sprite>& DefaultPicture();
    // The open gallery: it goes when the browser does.
    engine::Ref<engine::GameObject> gallery;
    // One card of the list: a category's, or a group's (name is then its title).
    struct Card {
        std::string name;
        bool group = false;
    };
    // Every card, in grid order (categories, then groups); which of them the
    // open list shows (indices into cards); and the built ones: shown[first,
    // first + built.size()), each the grid's child in that order.
    std::vector<Card> cards;
    std::vector<std::size_t> shown;
    std::size_t first = 0;
    std::vector<engine::Ref<engine::GameObject>> builtCards;

    // The cards of the open group (or of the whole list) become the shown ones.
    void ShowState();
    // Builds the cards whose rows lie near the visible ones and lets go of
    // those far away (everything, when fresh).
    void UpdateWindow(bool fresh = false);
    // The shown cards whose rows lie within this many screens of the visible rows.
    std::pair<std::size_t, std::size_t> RowsNear(float screens) const;
    engine::GameObject* BuildCard(std::size_t shownIndex);
    // As many columns as the width holds (the cards a little narrower if that fits one more).
    void FitColumns();
    // The card's own width, the widest a cell gets.
    float cardWidth = 0;
    struct PendingPicture {
        engine::Ref<engine::Image> image;
        std::string path;
        bool loaded = false;
    };

    // Whether the image is shown and lies within this many screens of the visible one.
    static bool NearView(const engine::Image* image, float screens);
    // Rebuilds `placed` and `holding` after cards were built, shown, hidden or let go.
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
    // The categories in their order numbers' order.
    std::vector<const content::TasksDictionary*> Ordered() const;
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
