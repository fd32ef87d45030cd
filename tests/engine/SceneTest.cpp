/*
 * Checks scene loading, templates, object lookup and reparenting on the engine's test fixture. The
 * fixture registers two scenes whose builders write their name to a shared list and create one
 * root, so the list shows what was built and in which order. Tests load a scene, step frames where
 * the work waits for the end of a frame, and then look at the tree through lookups and Ref
 * handles. Error paths are read back from a log capture, which has to exist before the call that
 * logs.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

using namespace engine;

namespace {
class Marker : public Component {};
class Other : public Component {};

class SceneTest : public EngineTest {
protected:
    // The base set-up runs first, then the scenes are registered. Their order gives the build
    // index: Menu is 0 and Level is 1, the numbers the tests load by.
    void SetUp() override {
        EngineTest::SetUp();
        builds.clear();
        SceneManager::RegisterScene("Menu", [] {
            builds.push_back("Menu");
            GameObject::Create("MenuRoot");
        });
        SceneManager::RegisterScene("Level", [] {
            builds.push_back("Level");
            GameObject::Create("LevelRoot");
        });
    }
    // Static, so the builders can reach it without capturing the fixture. It therefore outlives
    // each test, and SetUp has to clear it.
    static inline std::vector<std::string> builds;
};
}  // namespace

// The first load runs between frames and takes effect before the call returns; the second is asked
// for from an Update and waits until that frame ends.
TEST_F(SceneTest, LoadingOutsideAFrameBuildsAtOnceInsideAFrameAtItsEnd) {
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    Ref<GameObject> menuRoot = GameObject::FindByPath("MenuRoot");
    ASSERT_TRUE(menuRoot);

    // Sits on MenuRoot, so it goes away with the Menu scene and asks for Level in one frame only.
    class Loader : public Component {
    protected:
        void Update() override {
            SceneManager::LoadScene("Level");
            EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0) << "not before the end of the frame";
        }
    };
    menuRoot->AddComponent<Loader>();
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // The Ref turns false once its object is destroyed, where a plain pointer would be left
    // dangling.
    EXPECT_FALSE(menuRoot);
    EXPECT_NE(GameObject::FindByPath("LevelRoot"), nullptr);
    EXPECT_EQ(builds, (std::vector<std::string>{"Menu", "Level"}));
}

TEST_F(SceneTest, ASurvivorKeepsItsChildrenAcrossTwoLoads) {
    SceneManager::LoadScene(0);
    GameObject* keeper = GameObject::Create("DataManager");
    GameObject* child = GameObject::Create("Child", keeper);
    child->AddComponent<Marker>();
    Object::DontDestroyOnLoad(child);  // the whole root survives
    Ref<GameObject> keeperRef = keeper;
    Ref<Marker> markerRef = child->GetComponent<Marker>();

    // Both loads run outside a frame, so Level and then Menu are built at once and the kept
    // objects go through two teardowns.
    SceneManager::LoadScene(1);
    SceneManager::LoadScene(0);
    Frames(1);
    ASSERT_TRUE(keeperRef);
    ASSERT_TRUE(markerRef);
    EXPECT_EQ(keeperRef->Find("Child"), markerRef->gameObject());
    EXPECT_EQ(GameObject::FindByPath("DataManager/Child"), markerRef->gameObject());
    // One root, the keeper: the child was marked but stays under its parent instead of becoming a
    // root itself.
    EXPECT_EQ(SceneManager::DontDestroyScene().roots.size(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene().roots.size(), 1u) << "only the new scene's own root";
}

TEST_F(SceneTest, AnUnknownSceneIsAnError) {
    LogCapture logs;
    // Only indices 0 and 1 are registered, so 5 is out of range.
    SceneManager::LoadScene(5);
    SceneManager::LoadScene("Nowhere");
    EXPECT_TRUE(logs.Contains(Log::Level::Error, "Scene 5 is not in the build"));
    EXPECT_TRUE(logs.Contains(Log::Level::Error, "Scene not in the build: Nowhere"));
}

// The builder fills a root it is handed, so each instance gets its own Marker and Text child. The
// name works with or without the ~PREFABS/ prefix.
TEST_F(SceneTest, TemplatesAreInstantiatedByNameUnderAParent) {
    Templates::Register("Letter", [](GameObject& root) {
        root.AddComponent<Marker>();
        GameObject::Create("Text", &root);
    });
    GameObject* pool = GameObject::Create("Pool");
    GameObject* a = Object::Instantiate(Templates::Load("~PREFABS/Letter"), pool);
    GameObject* b = Object::Instantiate(Templates::Load("Letter"), pool);
    EXPECT_EQ(pool->childCount(), 2);
    EXPECT_EQ(a->parent(), pool);
    EXPECT_NE(a, b);
    EXPECT_NE(b->Find("Text"), nullptr);

    LogCapture logs;
    EXPECT_EQ(Templates::Load("~PREFABS/Missing"), nullptr);
    // A null template gives a null object, so the result of a failed Load can be passed straight
    // on.
    EXPECT_EQ(Object::Instantiate(nullptr, pool), nullptr);
    EXPECT_TRUE(logs.Contains(Log::Level::Warning, "Template not found: ~PREFABS/Missing"));
}

TEST_F(SceneTest, FindsByPathTagAndType) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvas);
    GameObject* image = GameObject::Create("Image", panel);
    GameObject* cost = GameObject::Create("cost", image);
    cost->tag = "coinText";
    cost->AddComponent<Marker>();
    GameObject* hidden = GameObject::Create("Hidden", panel);
    hidden->AddComponent<Other>();
    hidden->SetActive(false);

    EXPECT_EQ(panel->Find("Image/cost"), cost);
    EXPECT_EQ(panel->Find("Image/none"), nullptr);
    EXPECT_EQ(panel->Find("Hidden"), hidden) << "child paths see inactive children";
    EXPECT_EQ(GameObject::FindByPath("Canvas/Panel/Image/cost"), cost);
    EXPECT_EQ(GameObject::FindByPath("cost"), cost);
    EXPECT_EQ(GameObject::FindByPath("Image/cost"), cost) << "a path may start below the roots";
    EXPECT_EQ(GameObject::FindByPath("/Image/cost"), nullptr) << "a leading / starts at a root";
    EXPECT_EQ(GameObject::FindByPath("/Canvas/Panel"), panel);
    EXPECT_EQ(GameObject::FindByPath("Canvas/Panel/Hidden"), nullptr) << "global search: active only";
    EXPECT_EQ(GameObject::FindWithTag("coinText"), cost);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("coinText").size(), 1u);
    EXPECT_EQ(cost->PathName(), "Canvas/Panel/Image/cost");

    EXPECT_EQ(Component::FindObjectOfType<Marker>()->gameObject(), cost);
    // Inactive objects are skipped unless true is passed; the searches through children follow the
    // same rule.
    EXPECT_EQ(Component::FindObjectOfType<Other>(), nullptr);
    EXPECT_NE(Component::FindObjectOfType<Other>(true), nullptr);
    EXPECT_EQ(canvas->GetComponentInChildren<Marker>(), cost->GetComponent<Marker>());
    EXPECT_EQ(canvas->GetComponentInChildren<Other>(), nullptr);
    EXPECT_EQ(canvas->GetComponentsInChildren<Other>(true).size(), 1u);
    // The search upwards starts at the object itself, so its own Marker is the one found.
    EXPECT_EQ(cost->GetComponentInParent<Marker>(), cost->GetComponent<Marker>());
}

// A child the template always builds: found as Find finds it; missing, an error
// naming the path it was looked for at, logged once however often it is asked.
TEST_F(SceneTest, AMissingChildIsAnErrorLoggedOnceWithItsPath) {
    GameObject* popup = GameObject::Create("Popup", GameObject::Create("Canvas"));
    GameObject* card = GameObject::Create("Card", popup);
    GameObject* man = GameObject::Create("Man", card);
    LogCapture logs;
    EXPECT_EQ(popup->Child("Card/Man"), man);
    EXPECT_EQ(logs.Count(Log::Level::Error), 0);

    // Five failed lookups give two errors, because they are told apart by the full path: Card/Coin
    // from the popup and Coin from the card are both Canvas/Popup/Card/Coin.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(popup->Child("Card/Coin"), nullptr);
    EXPECT_EQ(card->Child("Coin"), nullptr) << "the same path, asked from the card";
    EXPECT_EQ(popup->Child("Man"), nullptr);
    EXPECT_EQ(logs.Count(Log::Level::Error), 2);
    EXPECT_TRUE(logs.Contains(Log::Level::Error, "Missing child: Canvas/Popup/Card/Coin"));
    EXPECT_TRUE(logs.Contains(Log::Level::Error, "Missing child: Canvas/Popup/Man"));

    // A new run tells it again.
    Application::Reset();
    // The same Canvas/Popup/Man path was already logged above, so the third error shows that the
    // reset cleared the record.
    GameObject::Create("Popup", GameObject::Create("Canvas"))->Child("Man");
    EXPECT_EQ(logs.Count(Log::Level::Error), 3);
}

TEST_F(SceneTest, ReparentingAndSiblingOrder) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c", a);
    c->SetParent(b);
    EXPECT_EQ(a->childCount(), 0);
    EXPECT_EQ(c->parent(), b);
    b->SetActive(false);
    // Inactive only through its parent b, so c is active again as soon as it leaves b.
    EXPECT_FALSE(c->activeInHierarchy());
    c->SetParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
    // Made a root again, c goes to the end, after a and b, hence index 2.
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    c->SetAsFirstSibling();
    EXPECT_EQ(SceneManager::GetActiveScene().roots.front().get(), c);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr) << "an object cannot be its own parent";

    a->transform.localPosition = {3, 0, 0};
    a->transform.localScale = {2, 2, 1};
    c->transform.localPosition = {1, 1, 0};
    // Passing true keeps the world position and works out the local one: (1, 1) less the parent's
    // (3, 0) is (-2, 1), and divided by its scale of 2 that is (-1, 0.5).
    c->SetParent(a, true);
    EXPECT_EQ(c->position(), (Vector3{1, 1, 0})) << "kept in place";
    EXPECT_EQ(c->transform.localPosition, (Vector3{-1, 0.5f, 0}));
    c->SetParent(b);
    EXPECT_EQ(c->transform.localPosition, (Vector3{-1, 0.5f, 0})) << "local placement kept by default";
}
