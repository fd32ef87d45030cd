#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture2D;
class Sprite;
struct AudioClip;
struct Font;

// Files the game loads by path from the resource root (Paths::resourcesPath()):
// pictures, sprites, sounds and fonts, named without extension ("Animals/3",
// "Sounds/blup"). "\" and "/" separate folders alike, so "a\b" and "a/b" reach the
// same file. Each file is loaded once and shared while it is in use; a picture
// nothing holds any more is freed (the last few loaded are kept). A missing file gives
// null; a file that exists but cannot be read gives null and a warning.
// Templates ("~PREFABS/<name>") are not files: the Templates registry holds them.
class Resources {
public:
    // A PNG or JPEG picture (".png", ".jpg", ".jpeg").
    static std::shared_ptr<Texture2D> LoadTexture(std::string_view path);
    // Pictures being read and decoded side by side on threads of their own while
    // the caller goes on (a screen's pictures while the window opens). Take waits
    // for them and gives them as LoadTexture would; a batch dropped untaken waits
    // for its threads and keeps nothing.
    class Batch {
    public:
        Batch(Batch&&) noexcept;
        Batch& operator=(Batch&&) noexcept;
        ~Batch();
        std::vector<std::shared_ptr<Texture2D>> Take();
        // Whether Take would not wait for a picture still decoding.
        bool Ready() const;
        // Decodes one more picture no one has begun, on this thread; false when
        // none is left. (A page, which has no threads, spreads a batch over its
        // tasks so.)
        bool DecodeNext();

    private:
        friend class Resources;
        struct Work;
        explicit Batch(std::unique_ptr<Work> work);
        std::unique_ptr<Work> work;
    };
    static Batch DecodeAhead(const std::vector<std::string>& paths);
    // The pictures at paths, decoded side by side (DecodeAhead, then Take).
    static std::vector<std::shared_ptr<Texture2D>> LoadTextures(const std::vector<std::string>& paths);
    // A sprite over the whole picture at path, pivot at its centre.
    static std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    // The picture at path scaled down to fit within width x height pixels, for a
    // small place on screen (a card of a long list): only the small copy is kept,
    // shared per path and size while in use. Null for a missing or unreadable
    // picture, as LoadTexture.
    static std::shared_ptr<Sprite> LoadThumbnail(std::string_view path, int width, int height);
    // A sound (".wav", ".ogg", ".mp3"); the clip's name is the file name without extension.
    static std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);
    // A font (".ttf", ".otf").
    static std::shared_ptr<Font> LoadFont(std::string_view path);
    // The file a resource path names, with the first extension that exists; empty if none.
    static std::string FindFile(std::string_view path, std::initializer_list<const char*> extensions);
    // "a\\b//c/" -> "a/b/c": the key both spellings share. Empty for a path that
    // leaves the resource root ("..").
    static std::string Normalize(std::string_view path);
    // Forgets every loaded resource (a new run, or after the root changes).
    static void Clear();
};

}  // namespace engine
