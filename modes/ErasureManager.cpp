/*
 * Lets the player scratch the cover off a picture and charges for it as the scratching goes on.
 * OnStart has to run its steps in order: the picture's size, then the pen scaled to it, then the
 * mask, loaded from an earlier save when there is a usable one. While the pointer is held, Update
 * passes its world position through TryToDraw to DrawOnMask, which moves the pen and turns its
 * place into a mask pixel, and DrawFrame raises the mask there and hands it to the material.
 * SavePNG writes the mask back when the level saves and when the component is destroyed.
 */
#include "modes/ErasureManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "content/CommonResources.h"
#include "content/ElementType.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hash.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/physics/Physics2D.h"
#include "level/CommonHints.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"

namespace modes {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using level::HintSlot;
using level::LevelManager;

namespace {

constexpr float penPictureSize = 960;

// A name that can stand in a file name as it is: no folders, no parent, no NUL.
bool PlainFileName(const std::string& name) {
    // The length limit leaves room for what MaskPathFor appends: 200 plus the 8 of "mask.png"
    // stays under the 255 that common file systems allow a name.
    if (name.empty() || name.size() > 200) return false;
    if (name.find("..") != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

// A round soft pen for a build whose pen picture cannot be read.
std::shared_ptr<engine::Texture2D> FallbackPen() {
    constexpr int size = 160;
    auto pen = std::make_shared<engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the centre, where 1 is the rim. The alpha is full up to 0.55, half at
            // 0.775 and 0 from the rim outward.
            float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
            pen->SetPixel(x, y, {1, 1, 1, std::clamp((1 - d) / 0.45f, 0.0f, 1.0f)});
        }
    pen->Apply();
    return pen;
}

// The zero vector marks that no stroke is under way; TryToDraw starts a new one on it.
bool IsZero(const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

std::string ErasureManager::MaskPathFor(const std::string& directoryName) {
    std::string name = directoryName;
    if (!PlainFileName(name)) {
        // A name that cannot be used as it is gets sixteen hex digits in its place, computed from
        // the full name, so the same category finds its mask again.
        engine::Hash h;
        h.Add(std::string_view(directoryName));
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.value));
        name = std::string("category-") + hex;
    }
    return name + "mask.png";
}

void ErasureManager::Awake() { huskPrefab = Common::CreateFromPrefab("Husk"); }

void ErasureManager::OnStart(std::shared_ptr<content::LevelInfo> data) {
    if (!data) return;
    Initialize(*data);
    // Without a picture there is no mask, and Update and SavePNG do nothing while maskTexture is
    // null. InitializePenSize also needs sizes of at least 1 for its clamps.
    if (imageWidth <= 0 || imageHeight <= 0) return;
    InitializePenSize();
    CreateAlphaMask(data->maskPath);
}

void ErasureManager::Initialize(const content::LevelInfo& data) {
    if (const content::DataManagerSettings* settings = level::LevelData::Settings()) {
        // The share of the remaining way the pen covers in a frame: 0 would never move it and more
        // than 1 would overshoot the pointer.
        penSpeed = std::clamp(settings->penSpeed, 0.01f, 1.0f);
        if (!settings->pen.empty()) penTexture = engine::Resources::LoadTexture(settings->pen);
        if (!penTexture || penTexture->width() <= 0)
            engine::Log::Warning("The scratch pen " + settings->pen + " cannot be read; a round pen is used");
    }
    if (!penTexture || penTexture->width() <= 0) penTexture = FallbackPen();
    if (erasureCanvas) erasureCanvas->SetActive(true);
    path = MaskPathFor(data.directoryName);

    engine::Ref<ErasureManager> self(this);
    saveHook = LevelManager::OnDataSave.Subscribe([self](std::shared_ptr<content::LevelInfo> info) {
        if (self && info) self->SavePNG(*info);
    });
    if (const engine::Template* tool = Common::CreateFromPrefab("Spatula"); tool && gameObject()->parent()) {
        spatula = engine::Object::Instantiate(tool, gameObject()->parent());
        spatula->SetActive(false);
    }
    huskPool.clear();

    taskImage = gameObject()->GetComponent<engine::Image>();
    if (!taskImage || !taskImage->sprite || !taskImage->sprite->texture) return;
    taskImage->material = maskMaterial;
    imageWidth = taskImage->sprite->texture->width();
    imageHeight = taskImage->sprite->texture->height();

    // The touch area is where the picture is drawn: its rectangle, narrowed to
    // the picture's own shape when that is kept.
    GameObject* picture = gameObject();
    Vector2 size = picture->RectSize();
    const Vector2 sprite{taskImage->sprite->rect.width, taskImage->sprite->rect.height};
    if (taskImage->preserveAspect && sprite.x > 0 && sprite.y > 0 && size.x > 0 && size.y > 0) {
        // A 200x100 sprite in a 400x300 rectangle has scales 2 and 3; the smaller gives 400x200,
        // so the empty bands above and below do not take scratches.
        const float scale = std::min(size.x / sprite.x, size.y / sprite.y);
        size = sprite * scale;
    }
    auto* box = picture->GetComponent<engine::BoxCollider2D>();
    if (!box) box = picture->AddComponent<engine::BoxCollider2D>();
    const Vector2 centre = picture->RectMin() + picture->RectSize() / 2;
    box->size = size;
    box->offset = centre;
    colliderBox = box;
    origin = picture->TransformPoint({centre.x - size.x / 2, centre.y - size.y / 2, 0}).xy();
    const Vector2 top = picture->TransformPoint({centre.x + size.x / 2, centre.y + size.y / 2, 0}).xy();
    // Mask pixels per world unit from where the picture is on this screen, so
    // the mask is scratched under the pen on every screen shape.
    const float worldWidth = std::max(1e-3f, top.x - origin.x), worldHeight = std::max(1e-3f, top.y - origin.y);
    // 960 pixels across 8 world units make 120. The axes are kept apart because a picture may be
    // stretched.
    pixelPerWorldUnitX = static_cast<int32_t>(std::lround(imageWidth / worldWidth));
    pixelPerWorldUnitY = static_cast<int32_t>(std::lround(imageHeight / worldHeight));

    LevelManager::TryToEducate(content::ElementType::education_erasure, picture);
}

void ErasureManager::InitializePenSize() {
    eraser = std::make_shared<engine::Texture2D>(penTexture->width(), penTexture->height());
    eraser->SetPixels32(penTexture->GetPixels32());
    // A pen 160 wide on a picture 480 wide becomes 160 / (960 / 480) = 80.
    const int width = static_cast<int>(static_cast<float>(penTexture->width()) / (penPictureSize / imageWidth));
    const int height = static_cast<int>(static_cast<float>(penTexture->height()) / (penPictureSize / imageHeight));
    // The pen never outgrows the picture, so its block always fits in the mask.
    eraser->Resize(std::clamp(width, 1, imageWidth), std::clamp(height, 1, imageHeight));
    pencil = eraser->GetPixels();
}

void ErasureManager::CreateAlphaMask(const std::optional<std::string>& maskPath) {
    maskTexture = std::make_shared<engine::Texture2D>(imageWidth, imageHeight);
    if (maskPath && !maskPath->empty()) {
        const std::string file = engine::Paths::InDataFolder(*maskPath);
        std::string bytes;
        std::string problem;
        engine::Texture2D saved;
        if (!engine::Paths::IsInside(file, engine::Paths::persistentDataPath())) {
            engine::Log::Warning(file + ": scratch mask outside the data folder, ignored; the picture starts covered");
        } else if (!engine::AtomicFile::Read(file, bytes, &problem, engine::FileLimits::picture)) {
            engine::Log::Warning(file + ": scratch mask cannot be read (" + problem + "); the picture starts covered");
        } else if (!saved.LoadImage(bytes, &problem)) {
            if (problem.empty()) problem = "not a picture";
        } else if (saved.width() != imageWidth || saved.height() != imageHeight) {
            problem = std::to_string(saved.width()) + "x" + std::to_string(saved.height()) + " instead of " +
                      std::to_string(imageWidth) + "x" + std::to_string(imageHeight);
        } else {
            maskTexture->SetPixels32(saved.GetPixels32());
        }
        // Non-empty bytes tell a file that was read but cannot be used from the cases above that
        // have already logged their own warning.
        if (!problem.empty() && !bytes.empty()) {
            // A broken mask is kept for whoever wants to look at it, not overwritten.
            std::string error;
            const std::string aside = engine::AtomicFile::SetAside(file, &error);
            engine::Log::Warning(file + ": unusable scratch mask (" + problem + "); " +
                                 (aside.empty() ? "it cannot be moved aside (" + error + ")"
                                                : "kept as " + std::filesystem::path(aside).filename().string()) +
                                 ", the picture starts covered");
        }
    }
    // Runs in each outcome, so a failed load still gives the material a mask of this picture's
    // size.
    maskTexture->Apply();
    maskMaterial->SetTexture("_Alpha", maskTexture);
}

void ErasureManager::Update() {
    if (!maskTexture) return;
    if (engine::Input::GetMouseButton(0) && !LevelManager::isPaused) {
        currentPosition = engine::Camera::main().ScreenToWorldPoint(engine::Input::mousePosition());
        currentPosition.z = 0;
        // The offset keeps a finger from hiding the spot it scratches; the mouse
        // pointer hides nothing, so with it the pen scratches where it points.
        moveToPoint = engine::Input::pointerIsTouch() ? currentPosition + penOffest : currentPosition;
        engine::BoxCollider2D* colliderMatch = engine::Physics2D::OverlapPoint(moveToPoint.xy());
        // Leaving the picture forgets the pen's place, so coming back starts a new stroke instead
        // of dragging a line from the old spot.
        if (colliderMatch && colliderMatch == colliderBox.get())
            TryToDraw();
        else
            tempPoint = {};
    }
    // Kept outside the pause check, so a release during a pause still ends the stroke and hides
    // the spatula.
    if (engine::Input::GetMouseButtonUp(0)) {
        if (spatula) spatula->SetActive(false);
        tempPoint = {};
    }
    if (spatula && spatula->activeSelf()) spatula->SetPosition(currentPosition);
}

void ErasureManager::TryToDraw() {
    // The first frame of a stroke puts the pen on the pointer, so nothing is moving yet and a tap
    // without a drag neither scratches nor costs.
    if (IsZero(tempPoint)) tempPoint = moveToPoint;
    const bool moving = tempPoint.x != moveToPoint.x || tempPoint.y != moveToPoint.y || tempPoint.z != moveToPoint.z;
    if (moving && Common::EnoughCoinsForHint(HintSlot::Erasure, false)) {
        DrawOnMask();
        if (spatula && !spatula->activeSelf()) spatula->SetActive(true);
    }
}

void ErasureManager::DrawOnMask() {
    // With a penSpeed of 0.5 a gap of 4 units shrinks to 2, then 1, so the pen goes on scratching
    // for a while after the pointer stops.
    tempPoint = {tempPoint.x + (moveToPoint.x - tempPoint.x) * penSpeed,
                 tempPoint.y + (moveToPoint.y - tempPoint.y) * penSpeed, moveToPoint.z};
    // The pen's block is centred on the pen, where the spatula's blade shows it.
    int x = static_cast<int>(std::lround((tempPoint.x - origin.x) * static_cast<float>(pixelPerWorldUnitX))) -
            eraser->width() / 2;
    // At 120 pixels per unit, a pen 1.5 units above the lower edge is at pixel 180; taking off
    // half of an 80-high pen starts the block at 140.
    int y = static_cast<int>(std::lround((tempPoint.y - origin.y) * static_cast<float>(pixelPerWorldUnitY))) -
            eraser->height() / 2;
    // Near an edge the block shifts inward to stay in the mask.
    x = std::clamp(x, 0, imageWidth - eraser->width());
    y = std::clamp(y, 0, imageHeight - eraser->height());
    DrawFrame(x, y);
    // The counter moves only on frames that reveal something; a husk falls when it stands at 0,
    // 10, 20 and so on.
    if (counter % 10 == 0)
        if (GameObject* husk = GetFromPool()) husk->SetPosition(tempPoint);
}

void ErasureManager::DrawFrame(int x, int y) {
    const int w = eraser->width(), h = eraser->height();
    tempArea = maskTexture->GetPixels(x, y, w, h);
    if (tempArea.size() != pencil.size()) return;
    fullPixelCounter = 0;
    bool changed = false;
    const Color revealed = Color::White();
    // Alpha only rises: 0.6 under a pen pixel of 0.3 stays, under 0.9 it takes the pen's pixel. A
    // soft edge passing over a clear spot therefore covers nothing up again.
    for (size_t i = 0; i < tempArea.size(); ++i) {
        Color& c = tempArea[i];
        if (c.r == revealed.r && c.g == revealed.g && c.b == revealed.b && c.a == revealed.a) {
            ++fullPixelCounter;
        } else if (c.a < pencil[i].a) {
            c = pencil[i];
            changed = true;
        }
    }
    // Only frames that reveal something count, so a pen resting on a scratched
    // patch costs nothing.
    if (!changed) return;
    maskTexture->SetPixels(x, y, w, h, tempArea);
    maskTexture->Apply();
    maskMaterial->SetTexture("_Alpha", maskTexture);
    // Charged in batches: framesPerCharge revealing frames make one charge, which carries the
    // mask's file name along.
    if (++counter >= framesPerCharge) {
        counter = 0;
        level::UIManager::HintEvent(HintSlot::Erasure, path);
        tempArea.clear();
    }
}

// Husks that were destroyed are dropped from the front first. A new husk is queued and taken out
// again at once, so new and reused ones leave by the same path; null comes back only without a
// prefab.
GameObject* ErasureManager::GetFromPool() {
    while (!huskPool.empty() && !huskPool.front()) huskPool.pop_front();
    if (huskPool.empty()) {
        if (!huskPrefab) return nullptr;
        GameObject* husk = engine::Object::Instantiate(huskPrefab, gameObject());
        husk->SetActive(false);
        huskPool.emplace_back(husk);
    }
    GameObject* husk = huskPool.front();
    huskPool.pop_front();
    husk->SetActive(true);
    return husk;
}

// Return a husk once: it is queued without looking for a duplicate, and a second entry would hand
// the same object out twice.
void ErasureManager::ReturnToPool(GameObject* husk) {
    if (!husk) return;
    husk->SetActive(false);
    huskPool.emplace_back(husk);
}

void ErasureManager::SavePNG(const content::LevelInfo& data) {
    // The file is named by the record, not by the path member, so nothing is written until the
    // record carries a mask path.
    if (!maskTexture || !data.maskPath || data.maskPath->empty()) return;
    const std::string file = engine::Paths::InDataFolder(*data.maskPath);
    if (!engine::Paths::IsInside(file, engine::Paths::persistentDataPath())) return;
    const std::vector<uint8_t> png = maskTexture->EncodeToPNG();
    std::string error;
    if (!engine::AtomicFile::Write(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &error))
        engine::Log::Warning("The scratch mask cannot be saved: " + error);
}

void ErasureManager::UnSub() {
    LevelManager::OnDataSave.Unsubscribe(saveHook);
    saveHook = {};
}

void ErasureManager::OnDestroy() {
    // The level may save before or after the picture goes; either way the
    // last scratches reach the file.
    if (saveHook.id != 0 && LevelManager::infoTosave) SavePNG(*LevelManager::infoTosave);
    // Comes last because it empties the hook that the test above reads.
    UnSub();
}

}  // namespace modes
