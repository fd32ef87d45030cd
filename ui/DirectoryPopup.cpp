/*
 * Shows categories and groups as a scrolling grid of cards, building only the cards near the view.
 * SpawnDirectories waits for the texts, then fills cards and the group pools; ShowState turns the
 * current pool into shown, a list of indexes into cards. UpdateWindow keeps builtCards as one
 * unbroken run of shown starting at first, and the cards it builds queue their pictures in
 * pendingPictures. PlacePictures must refresh placed and holding, which are indexes into that
 * queue, before Update uses them to load and release pictures.
 */
#include "ui/DirectoryPopup.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_set>

#include "content/CommonResources.h"
#include "content/ElementType.h"
#include "content/SceneNames.h"
#include "content/UpperCase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/io/Resources.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "modes/Gallery.h"
#include "ui/ScrollContent.h"
#include "sound/MusicManager.h"
#include "ui/MenuData.h"

namespace ui {

namespace {

using content::GameType;

constexpr const char* tasksDataMissing = "You should set up Tasks Data in Data Manager";
// Decoding a picture takes a few milliseconds; the browser spends at most this
// much of a frame on them, so it opens at once and fills its pictures in.
constexpr double pictureBudgetSeconds = 0.006;
// Cards this many screens beyond the visible one have their pictures decoded
// ahead of a scroll; beyond the farther distance they let them go again, so a
// browser of any length holds only the pictures around what is shown.
constexpr float nearScreens = 1;
// Must stay larger than nearScreens: the gap keeps a picture at the edge from being decoded and
// released by turns.
constexpr float farScreens = 2;
// The browser fits as many columns as its width holds, narrowing the cards to
// this share of their width at most; the cards never grow beyond it.
constexpr float narrowestCard = 0.875f;


void SetText(engine::GameObject* button, const char* child, const std::string& text) {
    if (engine::GameObject* o = button->Child(child))
        if (auto* label = o->GetComponent<engine::Text>()) label->text = text;
}

engine::Image* ChildImage(engine::GameObject* button, const char* child) {
    engine::GameObject* o = button->Child(child);
    return o ? o->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void DirectoryPopup::Awake() {
    if (!directoryButtonPrefab) directoryButtonPrefab = Common::CreateFromPrefab("DirectoryButton");
    if (!galleryPrefab) galleryPrefab = Common::CreateFromPrefab("Gallery");
    currentState = "main";
    // Runs before the cards are spawned because it may widen the frame, and FitColumns works from
    // the width.
    CheckResolution();
    StartCoroutine(SpawnDirectories());
}

void DirectoryPopup::OnDisable() {
    if (back) back->gameObject()->SetActive(true);
    // The gallery is parented to mainTransform and not to this object, so it is taken down
    // explicitly.
    if (gallery) Destroy(gallery.get());
}

// The screen is extended by screens times its size on each side: at 1 and a height of 1000, a
// picture counts from -1000 to 2000. A hidden image is never near.
bool DirectoryPopup::NearView(const engine::Image* image, float screens) {
    if (!image || !image->isActiveAndEnabled()) return false;
    engine::Rect r = engine::RectTransformUtility::ScreenRect(image->gameObject());
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    return r.xMax() > -screens * w && r.xMin() < (1 + screens) * w && r.yMax() > -screens * h &&
           r.yMin() < (1 + screens) * h;
}

void DirectoryPopup::PlacePictures() {
    std::erase_if(pendingPictures, [](const PendingPicture& p) { return !p.image; });
    // Cards built above the others come later in the list: in grid order again,
    // the one the card's object has among the grid's children.
    std::stable_sort(pendingPictures.begin(), pendingPictures.end(), [](const PendingPicture& a, const PendingPicture& b) {
        return a.image->gameObject()->parent()->GetSiblingIndex() < b.image->gameObject()->parent()->GetSiblingIndex();
    });
    // Erasing and sorting have moved the entries, so indexes from before mean nothing now; both
    // lists are made anew.
    placed.clear();
    holding.clear();
    for (std::size_t i = 0; i < pendingPictures.size(); ++i) {
        PendingPicture& p = pendingPictures[i];
        const bool shown = p.image->isActiveAndEnabled();
        if (shown) placed.push_back(i);
        // A card of a closed group gives its picture back; it comes again when the group opens.
        if (p.loaded && !shown) Release(p);
        if (p.loaded) holding.push_back(i);
    }
    placementChanged = false;
}

// Gives a half-open range of positions in placed, not in pendingPictures. It needs placed to be
// current, so it must not be used while placementChanged is set.
std::pair<std::size_t, std::size_t> DirectoryPopup::NearRange(float screens) const {
    // The grid places cards row by row downwards, so along `placed` the screen
    // rectangles only go down: the band is found by halving, whatever the length.
    const float h = static_cast<float>(engine::Screen::height);
    auto rect = [&](std::size_t i) {
        return engine::RectTransformUtility::ScreenRect(pendingPictures[i].image->gameObject());
    };
    // Screen y grows upwards. With a height of 1000 and screens at 1, this skips cards whose
    // bottom is at 2000 or higher; the next search then keeps cards until one has its top at -1000
    // or lower.
    auto above = std::partition_point(placed.begin(), placed.end(),
                                      [&](std::size_t i) { return rect(i).yMin() >= (1 + screens) * h; });
    auto below = std::partition_point(above, placed.end(), [&](std::size_t i) { return rect(i).yMax() > -screens * h; });
    return {static_cast<std::size_t>(above - placed.begin()), static_cast<std::size_t>(below - placed.begin())};
}

// The entry stays queued with its path, so LoadPicture can fill it again later. A destroyed image
// is accepted here; PlacePictures removes its entry.
void DirectoryPopup::Release(PendingPicture& p) {
    if (p.image) p.image->sprite = nullptr;
    p.loaded = false;
}

bool DirectoryPopup::LoadPicture(PendingPicture& p) {
    // A card's picture is decoded at the size it is shown in device pixels, and
    // only that small copy is kept.
    engine::Rect r = engine::RectTransformUtility::ScreenRect(p.image->gameObject());
    const int w = static_cast<int>(std::lround(r.width)), h = static_cast<int>(std::lround(r.height));
    // A card not laid out yet has no size; it stays unloaded and is tried again on a later frame.
    if (w < 1 || h < 1) return false;
    p.image->sprite = engine::Resources::LoadThumbnail(p.path, w, h);
    // Set whatever LoadThumbnail gave back, so the same picture is not asked for each frame.
    p.loaded = true;
    return true;
}

int DirectoryPopup::PendingPictures() const {
    // Until PlacePictures has run, placed may hold outdated indexes, so the whole queue is counted
    // instead.
    if (placementChanged)
        return static_cast<int>(std::count_if(pendingPictures.begin(), pendingPictures.end(), [](const PendingPicture& p) {
            return !p.loaded && NearView(p.image.get(), nearScreens);
        }));
    auto [first, last] = NearRange(nearScreens);
    int n = 0;
    for (std::size_t k = first; k < last; ++k) {
        const PendingPicture& p = pendingPictures[placed[k]];
        n += !p.loaded && NearView(p.image.get(), nearScreens);
    }
    return n;
}

void DirectoryPopup::Update() {
    // Cards built now are laid out by the end of the frame; their pictures come from the next one.
    if (placementChanged) PlacePictures();
    // A card scrolled far away gives its picture back; it comes again when near.
    std::erase_if(holding, [&](std::size_t i) {
        PendingPicture& p = pendingPictures[i];
        if (p.loaded && NearView(p.image.get(), farScreens)) return false;
        Release(p);
        return true;
    });
    const auto start = std::chrono::steady_clock::now();
    auto [first, last] = NearRange(nearScreens);
    for (std::size_t k = first; k < last; ++k) {
        PendingPicture& p = pendingPictures[placed[k]];
        // LoadPicture comes last in the chain, so it runs only for a picture that is both unloaded
        // and near.
        if (p.loaded || !NearView(p.image.get(), nearScreens) || !LoadPicture(p)) continue;
        holding.push_back(placed[k]);
        // The clock is read after a load, so at least one waiting picture gets done per frame even
        // when it alone exceeds the budget.
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= pictureBudgetSeconds) break;
    }
    // Cards built here set placementChanged, and the next Update places their pictures.
    if (built) UpdateWindow();
}

// Gives a half-open range of positions in shown, in whole rows. With rows of 200, a view of 800,
// an offset of 1000, two columns and screens at 1, the rows are 1 to 13 and the range is 2 to 28,
// cut to the length of shown.
std::pair<std::size_t, std::size_t> DirectoryPopup::RowsNear(float screens) const {
    auto* grid = GetComponent<engine::GridLayoutGroup>();
    const engine::GameObject* viewport = gameObject()->parent();
    if (!grid || !viewport || shown.empty()) return {0, 0};
    const float rowHeight = std::max(1.0f, grid->cellSize.y + grid->spacing.y);
    const float view = viewport->RectSize().y;
    const float offset = transform().anchoredPosition.y - grid->padding.top;
    const auto columns = static_cast<std::size_t>(std::max(1, grid->Columns()));
    const float top = std::floor((offset - screens * view) / rowHeight);
    const float bottom = std::floor((offset + (1 + screens) * view) / rowHeight);
    auto cell = [&](float row) {
        // Negative rows, as at the top of the list, become 0 before the cast to an unsigned type.
        return std::min(shown.size(), static_cast<std::size_t>(std::max(0.0f, row)) * columns);
    };
    return {cell(top), cell(bottom + 1)};
}

void DirectoryPopup::FitColumns() {
    auto* grid = GetComponent<engine::GridLayoutGroup>();
    if (!grid) return;
    // The template's card width is remembered once, because cellSize.x is overwritten below and
    // would otherwise shrink from its own result.
    if (cardWidth <= 0) cardWidth = grid->cellSize.x;
    const float width = gameObject()->RectSize().x - grid->padding.left - grid->padding.right;
    if (width <= 0) return;
    const float gap = grid->spacing.x;
    // One gap is added to the width since n columns have n - 1 gaps. With cards of 400, a gap of
    // 20 and a width of 1100, 1120 / 370 gives 3 columns, and each card becomes about 353 wide.
    const int columns = std::max(1, static_cast<int>(std::floor((width + gap) / (cardWidth * narrowestCard + gap))));
    grid->cellSize.x = std::min(cardWidth, (width - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns));
}

// Brings the built cards in line with the scroll position. With fresh set nothing is reused, which
// is needed whenever shown has changed and the same position may mean another card.
void DirectoryPopup::UpdateWindow(bool fresh) {
    auto* grid = GetComponent<engine::GridLayoutGroup>();
    if (!grid) return;
    // The cell width comes first, because RowsNear turns rows into positions by the grid's column
    // count.
    FitColumns();
    grid->cellCount = static_cast<int>(shown.size());
    // A card destroyed from outside breaks the run: build it again.
    for (const auto& card : builtCards) fresh = fresh || !card;
    const auto [nearFirst, nearLast] = RowsNear(nearScreens);
    const auto [farFirst, farLast] = RowsNear(farScreens);
    const std::size_t last = first + builtCards.size();
    // A jump (or a new list) builds what is near; a scroll keeps what is still
    // within the far rows and adds what came near, so the built cards stay one run.
    std::size_t from = nearFirst, to = nearLast;
    // Tests whether the built run and the near range overlap. With 10 to 30 built, near 16 to 36
    // and far 10 to 42, the run becomes 10 to 36: twenty cards are kept and six are built.
    if (!fresh && !builtCards.empty() && first < nearLast && nearFirst < last) {
        from = std::min(std::max(first, farFirst), nearFirst);
        to = std::max(std::min(last, farLast), nearLast);
    }
    // The usual case while the list is at rest: nothing is created or destroyed.
    if (!fresh && from == first && to == last) return;
    std::vector<engine::Ref<engine::GameObject>> kept;
    for (std::size_t i = 0; i < builtCards.size(); ++i) {
        engine::GameObject* card = builtCards[i].get();
        const std::size_t at = first + i;
        if (!fresh && at >= from && at < to && card) {
            kept.push_back(card);
        } else if (card) {
            // Hidden at once, so NearView passes its picture over until the object is gone.
            card->SetActive(false);
            Destroy(card);
        }
    }
    // With nothing kept this is the end of the range, so the first loop below builds all the cards
    // and the second none.
    const std::size_t keptFirst = kept.empty() ? to : std::max(first, from);
    std::vector<engine::Ref<engine::GameObject>> window;
    window.reserve(to - from);
    // Cards above the kept ones go before them among the grid's children, in order.
    for (std::size_t at = from; at < keptFirst; ++at) {
        engine::GameObject* card = BuildCard(at);
        if (card) card->SetSiblingIndex(static_cast<int>(at - from));
        // Added even when null, so that builtCards[i] always stands for position first + i; the
        // null check above then causes a rebuild.
        window.push_back(card);
    }
    for (auto& card : kept) window.push_back(card);
    for (std::size_t at = keptFirst + kept.size(); at < to; ++at) window.push_back(BuildCard(at));
    builtCards = std::move(window);
    first = from;
    grid->leadingCells = static_cast<int>(from);
    placementChanged = true;
}

engine::GameObject* DirectoryPopup::BuildCard(std::size_t shownIndex) {
    const Card& card = cards[shown[shownIndex]];
    engine::GameObject* o = engine::Object::Instantiate(directoryButtonPrefab, gameObject());
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error(tasksDataMissing);
        return o;
    }
    // ScrollToCard looks cards up by this same form of name, so the two must change together.
    o->name = card.group ? "Group " + card.name : card.name;
    if (card.group) SetMainCategoryData(button, card.name);
    else SetDirectoryData(button, card.name);
    return o;
}

// Makes the list for currentState. With groups on it is that group's pool, or empty for an unknown
// key; with groups off it is all the categories.
void DirectoryPopup::ShowState() {
    shown.clear();
    if (subDirs) {
        auto it = subDirs->find(currentState);
        if (it != subDirs->end()) shown = it->second.pool;
    } else {
        for (std::size_t i = 0; i < cards.size(); ++i)
            if (!cards[i].group) shown.push_back(i);
    }
    // The content's height counts one card height per card shown, as it always has.
    if (auto* grid = GetComponent<engine::GridLayoutGroup>()) {
        grid->cellCount = static_cast<int>(shown.size());
        transform().sizeDelta = {0, static_cast<float>(shown.size()) * grid->cellSize.y};
    }
    // A shorter list may have replaced a scrolled one.
    if (auto* scroll = GetComponentInParent<ScrollContent>())
        transform().anchoredPosition.y = std::clamp(transform().anchoredPosition.y, 0.0f, scroll->MaxOffset());
    UpdateWindow(true);
}

// Scrolls only if the card is not wholly in view, and returns null for an unknown name. With
// padding 20, cards 200 high and spacing 10, position 7 in two columns is row 3 with its top at
// 650; a view of 700 at offset 0 cuts it, so the offset becomes 630.
engine::GameObject* DirectoryPopup::ScrollToCard(const std::string& objectName) {
    for (std::size_t at = 0; at < shown.size(); ++at) {
        const Card& card = cards[shown[at]];
        if ((card.group ? "Group " + card.name : card.name) != objectName) continue;
        auto* grid = GetComponent<engine::GridLayoutGroup>();
        auto* scroll = GetComponentInParent<ScrollContent>();
        if (grid && scroll && gameObject()->parent()) {
            // The card's row from its top to its bottom, against the part of the list in view.
            const float row = static_cast<float>(at / static_cast<std::size_t>(std::max(1, grid->Columns())));
            const float top = grid->padding.top + row * (grid->cellSize.y + grid->spacing.y);
            const float view = gameObject()->parent()->RectSize().y;
            float& offset = transform().anchoredPosition.y;
            if (top < offset || top + grid->cellSize.y > offset + view)
                offset = std::clamp(top - grid->padding.top, 0.0f, scroll->MaxOffset());
        }
        // Run now and not on the next frame, so that the card exists to be returned.
        UpdateWindow();
        if (at < first || at >= first + builtCards.size()) return nullptr;
        return builtCards[at - first].get();
    }
    return nullptr;
}

// Categories with equal order numbers keep the order of the content. The pointers lead into
// levelsData, so they hold only while that list is left unchanged.
std::vector<const content::TasksDictionary*> DirectoryPopup::Ordered() const {
    std::vector<const content::TasksDictionary*> ordered;
    for (const auto& category : MenuData::Content()->levelsData) ordered.push_back(&category);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto* a, const auto* b) { return a->orderNumber < b->orderNumber; });
    return ordered;
}

engine::Routine DirectoryPopup::SpawnDirectories() {
    if (!MenuData::Content() || !MenuData::Content()->isLocalizedTextReady)
        co_await engine::WaitUntil([] { return MenuData::Content() && MenuData::Content()->isLocalizedTextReady; });
    const content::DataManagerSettings& settings = *MenuData::Settings();
    if (!directoryButtonPrefab) {
        engine::Log::Error(tasksDataMissing);
        co_return;
    }
    const std::vector<const content::TasksDictionary*> ordered = Ordered();

    if (settings.enableLevelLocking) {
        openedDirs = MenuData::GetUnlockedDirs();
        // Once all the open categories are finished, the next ones are unlocked. The list is then
        // read again and compared with the names held before, which leaves the new ones in
        // unlockedNow.
        if (CheckIsCompleted()) {
            const std::unordered_set<std::string> before(openedDirs->begin(), openedDirs->end());
            std::vector<content::TasksDictionary> sorted;
            sorted.reserve(ordered.size());
            for (const auto* category : ordered) sorted.push_back(*category);
            MenuData::UnlockNextLevels(*openedDirs, sorted);
            openedDirs = MenuData::GetUnlockedDirs();
            for (const auto& name : *openedDirs)
                if (!before.contains(name)) unlockedNow.push_back(name);
        }
    } else {
        // No list at all means locking is off, which differs from an empty list, where everything
        // is locked.
        openedDirs.reset();
    }

    if (settings.enableSubcategories) {
        subDirs.emplace();
        subDirsOrder.clear();
        subDirs->emplace("main", SubData(""));
        subDirsOrder.push_back("main");
        // A repeated group title is refused by emplace, so it appears once and keeps the first
        // group's icon.
        for (const auto& group : MenuData::Content()->subCategories)
            if (subDirs->emplace(group.localizedTitle, SubData(group.iconName)).second)
                subDirsOrder.push_back(group.localizedTitle);
    } else {
        subDirs.reset();
    }

    cards.clear();
    for (const auto* category : ordered) {
        // A category without tasks has nothing to play and no pictures to show: no card.
        const content::CurrentTask task = *MenuData::GetData(category->name);
        if (task.dirLength <= 0) continue;
        // The saved level is the one to play next: level 6 means 5 are solved, and no save means
        // none.
        const int solved = task.savedData ? task.savedData->currentLevel - 1 : 0;
        cards.push_back({category->name, false});
        if (subDirs) AddToSubcategory(cards.size() - 1, category->name, solved >= task.dirLength);
    }
    if (subDirs) {
        // Group cards are appended after the categories, so the indexes already in the pools stay
        // valid.
        for (const auto& key : subDirsOrder) {
            if (key == "main") continue;
            cards.push_back({key, true});
            subDirs->at("main").pool.push_back(cards.size() - 1);
        }
    }
    ShowState();
    // Set last, so Update leaves the window alone until there is a list to show.
    built = true;
}

// An empty list also counts as completed, and that is how the first categories get unlocked when
// nothing is open yet.
bool DirectoryPopup::CheckIsCompleted() {
    if (!openedDirs) return true;
    for (const auto& name : *openedDirs) {
        content::CurrentTask task = *MenuData::GetData(name);
        int solved = task.savedData ? task.savedData->currentLevel - 1 : 0;
        // A category without tasks has nothing left to do: it never holds the next ones back.
        if (solved < task.dirLength) return false;
    }
    return true;
}

bool DirectoryPopup::CheckIsLocked(const std::string& name) const {
    if (!openedDirs) return false;
    if (openedDirs->empty()) return true;
    return openedIndex.Find(*openedDirs, name) == nullptr;
}

const content::TasksDictionary* DirectoryPopup::Category(const std::string& name) const {
    return MenuData::FindCategory(name);
}

bool DirectoryPopup::ShowsIcon(const content::TasksDictionary& category) const {
    const content::DataManagerSettings& settings = *MenuData::Settings();
    return (category.gameType == GameType::ChoseAnAnswer && settings.withoutImage) ||
           (category.gameType == GameType::ImageText && settings.onlyText);
}

// For "birds" with 5 solved this is birds\5, or birds\icon for the categories ShowsIcon picks out.
std::string DirectoryPopup::PicturePath(const std::string& name, int solved) const {
    const content::TasksDictionary* category = Category(name);
    if (category && ShowsIcon(*category)) return name + "\\icon";
    return name + "\\" + std::to_string(solved);
}

std::shared_ptr<engine::Sprite> DirectoryPopup::CreateSprite(const std::string& name) {
    // Relies on currentInfo, which SetDirectoryData sets for the card it filled last.
    int solved = currentInfo ? currentInfo->currentLevel - 1 : 0;
    auto sprite = Common::CreateSprite(PicturePath(name, solved));
    if (!sprite)
        engine::Log::Error("No sprite (" + std::to_string(solved) + ") or (icon) founded in " + name);
    return sprite;
}

// Only looks for the file; decoding is left to Update. A missing picture is logged and not queued,
// so it is never waited for.
void DirectoryPopup::RequestPicture(engine::Image* image, const std::string& name, int solved) {
    std::string path = PicturePath(name, solved);
    if (engine::Resources::FindFile(engine::Resources::Normalize(path), {".png", ".jpg", ".jpeg"}).empty()) {
        engine::Log::Error("No sprite (" + std::to_string(solved) + ") or (icon) founded in " + name);
        return;
    }
    if (!image) return;
    pendingPictures.push_back({image, path});
    placementChanged = true;
}

std::shared_ptr<engine::Sprite> DirectoryPopup::CreateIcon(const std::string& iconName) {
    auto sprite = Common::CreateSprite(iconName);
    if (!sprite) engine::Log::Error("No sprite (" + iconName + ") founded in Resources");
    return sprite;
}

void DirectoryPopup::SpawnGallery(const std::string& name) {
    engine::GameObject* o = engine::Object::Instantiate(galleryPrefab, mainTransform);
    if (!o) return;
    gallery = o;
    if (auto* shown = o->GetComponent<modes::Gallery>()) shown->OnStart(name);
}

void DirectoryPopup::ShowLockedNote() {
    sound::MusicManager::Play("wrong");
    // A repeated tap replaces the note, so notes do not pile up and the new one gets its full
    // time.
    if (lockedNote) Destroy(lockedNote);
    const engine::Template* note = Common::CreateFromPrefab("LockedNote");
    if (!note || !mainTransform) return;
    engine::GameObject* shown = Instantiate(note, mainTransform);
    if (auto* label = shown->GetComponentInChildren<engine::Text>())
        label->text = MenuData::Content()->GetLocalizedValue(content::locked_hint);
    lockedNote = shown;
    Destroy(shown, lockedNoteSeconds);
}

void DirectoryPopup::SetProgressBar(engine::GameObject* button, float progress) {
    engine::GameObject* track = button->Child(children::progressTrack);
    // Shifts the bar from where the template has it by a share of its width: 3 of 4 on a bar 200
    // wide moves it 150. The shift adds up, so this is for a newly built card and once only.
    if (engine::GameObject* bar = track ? track->Child(children::progressBar) : nullptr)
        bar->transform.anchoredPosition.x += progress * bar->RectSize().x;
}

const std::shared_ptr<engine::Sprite>& DirectoryPopup::DefaultPicture() {
    if (!defaultPicture && !defaultPicturePath.empty()) {
        defaultPicture = engine::Resources::LoadSprite(defaultPicturePath);
        // Cleared after the first try, so a picture that fails to load is not tried again for each
        // card.
        defaultPicturePath.clear();
    }
    return defaultPicture;
}

void DirectoryPopup::SetDirectoryData(engine::Button* button, const std::string& name) {
    engine::GameObject* o = button->gameObject();
    currentTask = *MenuData::GetData(name);
    currentInfo = currentTask.savedData;
    const int solved = currentInfo ? currentInfo->currentLevel - 1 : 0;
    const int total = currentTask.dirLength;
    const float progress = total > 0 ? static_cast<float>(solved) / static_cast<float>(total) : 0.0f;
    const bool completed = progress >= 1.0f;

    if (engine::Image* picture = ChildImage(o, children::cardPicture)) {
        // An untouched category shows the shared default picture. Otherwise the image stays empty
        // until Update decodes the picture queued here.
        if (solved == 0) {
            picture->sprite = DefaultPicture();
        } else {
            picture->sprite = nullptr;
            RequestPicture(picture, name, solved);
        }
    }
    SetText(o, children::cardTitle, content::ToUpperForContent(currentTask.localizedDir));

    if (CheckIsLocked(name)) {
        SetText(o, children::cardCount, content::ToUpperForContent(MenuData::Content()->GetLocalizedValue(content::ElementType::locked_text)));
        button->onClick.AddListener(engine::Bind(this, &DirectoryPopup::ShowLockedNote));
        if (auto* root = o->GetComponent<engine::Image>()) root->color.a -= 0.4f;
        // The card's padlock, where the template has one.
        if (engine::GameObject* padlock = o->Find(children::cardLock)) padlock->SetActive(true);
        if (engine::Image* bar = ChildImage(o, children::progressTrack); bar && lockedBar) bar->color = *lockedBar;
    } else {
        SetText(o, children::cardCount, std::to_string(solved) + "/" + std::to_string(total));
        SetProgressBar(o, progress);
        // An open card acts in one of three ways: unfinished, it starts the level; finished with
        // just an icon, it only plays a sound; finished with pictures, it opens the gallery.
        if (!completed) {
            button->onClick.AddListener([name] {
                MenuData::SetCurrentDir(name);
                Common::LoadScene(scenes::level);
            });
        } else if (const content::TasksDictionary* category = Category(name); category && ShowsIcon(*category)) {
            button->onClick.AddListener([] { sound::MusicManager::Play("wrong"); });
        } else {
            button->onClick.AddListener(engine::Bind(this, &DirectoryPopup::SpawnGallery, name));
        }
    }
}

// A category listed by several groups is added to and counted in each; one listed by none gets
// into no pool.
void DirectoryPopup::AddToSubcategory(std::size_t card, const std::string& name, bool isCompleted) {
    for (const auto& group : MenuData::Content()->subCategories) {
        if (std::find(group.subcategories.begin(), group.subcategories.end(), name) == group.subcategories.end())
            continue;
        auto it = subDirs->find(group.localizedTitle);
        if (it == subDirs->end()) continue;
        it->second.pool.push_back(card);
        if (isCompleted) ++it->second.completeDirs;
    }
}

void DirectoryPopup::SetMainCategoryData(engine::Button* button, const std::string& key) {
    engine::GameObject* o = button->gameObject();
    const SubData& group = subDirs->at(key);
    const int count = static_cast<int>(group.pool.size());
    const int done = group.completeDirs;
    if (engine::Image* picture = ChildImage(o, children::cardPicture)) {
        auto icon = CreateIcon(group.iconName);
        picture->sprite = icon ? icon : DefaultPicture();
    }
    SetText(o, children::cardTitle, content::ToUpperForContent(key));
    SetText(o, children::cardCount, std::to_string(done) + "/" + std::to_string(count));
    SetProgressBar(o, count > 0 ? static_cast<float>(done) / static_cast<float>(count) : 0.0f);
    // The listener holds a Ref and tests it, so a tap after the popup is gone does nothing more
    // than play the sound.
    engine::Ref<DirectoryPopup> self(this);
    button->onClick.AddListener([self, key] {
        sound::MusicManager::Play("blup");
        if (self) self->SwitchCategories(key);
    });
}

void DirectoryPopup::SwitchCategories(const std::string& key) {
    if (!subDirs) return;
    // Copied before ShowState, which discards the built cards, the tapped one and its listener's
    // key among them.
    currentState = key;
    ShowState();
}

void DirectoryPopup::CheckResolution() {
    const int w = engine::Screen::width;
    const int h = engine::Screen::height;
    if (w <= 0 || h <= 0) return;
    // These are integer divisions, so both tests mean a ratio of at least 2: 1080 by 2400 and 2340
    // by 1080 pass, 1080 by 1920 does not. The changes below add to the present sizes, so a second
    // run would enlarge them again.
    if (h / w > 1 || w / h >= 2) {
        if (mainTransform)
            if (auto* scaler = mainTransform->GetComponent<engine::CanvasScaler>())
                scaler->referenceResolution = scaler->referenceResolution + engine::Vector2{0, 120};
        engine::GameObject* frame = gameObject()->parent();
        // Two steps up from the parent, which ends at the third ancestor, or at null in a
        // shallower tree.
        for (int i = 1; i < 3 && frame; ++i) frame = frame->parent();
        if (frame) frame->transform.sizeDelta = frame->transform.sizeDelta + engine::Vector2{100, 0};
    }
}

}  // namespace ui
