#include "app/Scenes.h"

#include "app/LevelScene.h"
#include "app/Survivors.h"
#include "content/CommonResources.h"
#include "content/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

namespace {
using namespace engine;

// The canvas every scene's interface hangs from.
GameObject* MakeCanvas() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->tag = "main_canvas";
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    GameObject* background = GameObject::Create("Background", canvas);
    background->transform.Stretch();
    auto* image = background->AddComponent<Image>();
    image->color = Color::FromBytes(30, 40, 60);
    image->raycastTarget = false;
    return canvas;
}

// Until the menus exist: the game's title and a Play button that opens the
// first category.
void BuildMenu() {
    CreateSurvivors();
    GameObject* canvas = MakeCanvas();
    GameObject* title = GameObject::Create("Title", canvas);
    title->transform.SetAnchors({0.5f, 0.75f});
    title->transform.sizeDelta = {700, 160};
    auto* text = title->AddComponent<Text>();
    text->text = "Picture Quiz";
    text->fontSize = 90;
    text->alignment = TextAnchor::MiddleCenter;

    GameObject* play = Object::Instantiate(Templates::Load("~PREFABS/Button"), canvas);
    play->name = "Play";
    play->transform.SetAnchors({0.5f, 0.4f});
    play->Find("Text")->GetComponent<Text>()->text = "Play";
    play->GetComponent<Button>()->onClick.AddListener([] {
        content::DataManager* data = content::DataManager::Instance();
        if (!data || data->levelsData.empty()) return;
        data->GetData(data->levelsData.front().name);
        Common::LoadScene(1);
    });
}
}  // namespace

void RegisterScenes() {
    SceneManager::RegisterScene("Menu", BuildMenu);
    RegisterLevelScene();
}

}  // namespace app
