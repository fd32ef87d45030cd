#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

// Every heap allocation of the program goes through here, so a benchmark can
// tell how many its loop made. GCC cannot see that these news and deletes pair
// with each other and warns about malloc/free under operator new/delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {
using namespace engine;

// A component with per-frame work of the usual size: a field that follows time.
class Bobber : public Component {
public:
    float phase = 0;

protected:
    void Update() override { phase += 0.01f; }
};

// The menu-like scene the idle frame runs over: 500 objects in all. A canvas with a
// grid of 150 letter buttons (image, button, animation, a child label) and
// 199 world pictures with a collider and a per-frame component.
void BuildScene() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    GameObject* grid = GameObject::Create("Letters", canvas);
    grid->transform.Stretch();
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {60, 60};
    layout->spacing = {4, 4};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 10;
    for (int i = 0; i < 150; ++i) {
        std::string name = "Letter";
        name += std::to_string(i);
        GameObject* letter = GameObject::Create(name, grid);
        letter->AddComponent<Image>();
        letter->AddComponent<Button>();
        letter->AddComponent<Animation>();
        GameObject* label = GameObject::Create("Text", letter);
        label->transform.Stretch();
        label->AddComponent<Text>()->text.assign(1, static_cast<char>('A' + i % 26));
    }
    for (int i = 0; i < 199; ++i) {
        std::string name = "Picture";
        name += std::to_string(i);
        GameObject* picture = GameObject::Create(name);
        picture->transform.localPosition = {static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 5, 0};
        picture->AddComponent<SpriteRenderer>();
        picture->AddComponent<BoxCollider2D>();
        picture->AddComponent<Bobber>();
    }
}

int CountObjects(GameObject* o) {
    int n = 1;
    for (GameObject* c : o->children()) n += CountObjects(c);
    return n;
}

void BM_IdleFrame(benchmark::State& state) {
    Log::SetStderr(false);
    Application::Reset();
    UiModule::Install();
    BuildScene();
    int objects = 0;
    for (auto& root : SceneManager::GetActiveScene().roots) objects += CountObjects(root.get());
    // Warm up: the first frames start components and size the frame's buffers.
    for (int i = 0; i < 10; ++i) Application::Step();

    long long before = allocations.load();
    for (auto _ : state) Application::Step();
    long long made = allocations.load() - before;

    state.counters["objects"] = objects;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    Application::Reset();
    Log::SetStderr(true);
}
// The same scene with a finger going down and up on a letter every other frame:
// the event system's hit test walks the drawing order twice per tap.
void BM_TapFrame(benchmark::State& state) {
    Log::SetStderr(false);
    Application::Reset();
    UiModule::Install();
    BuildScene();
    for (int i = 0; i < 10; ++i) Application::Step();
    InputEvent down;
    down.type = InputEvent::Type::PointerDown;
    down.position = {300, 1700};
    InputEvent up = down;
    up.type = InputEvent::Type::PointerUp;
    bool pressed = false;
    // One tap first, so the per-pointer state has its size.
    Application::QueueInput(down);
    Application::Step();
    Application::QueueInput(up);
    Application::Step();

    long long before = allocations.load();
    for (auto _ : state) {
        Application::QueueInput(pressed ? up : down);
        pressed = !pressed;
        Application::Step();
    }
    long long made = allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    Application::Reset();
    Log::SetStderr(true);
}
}  // namespace

BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapFrame)->Unit(benchmark::kMicrosecond);
