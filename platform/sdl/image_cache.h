#pragma once
// Pictures from the data root's assets/, loaded through SDL2_image on first use and kept while
// they are drawn. A missing picture is reported once and drawn as its shape's box.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include <SDL.h>

namespace deflect {

class ImageCache {
public:
    ImageCache(SDL_Renderer* renderer, std::filesystem::path assets);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // nullptr when the picture cannot be read.
    SDL_Texture* Get(const std::string& name);
    void EndFrame();
    void Trim();

private:
    struct Entry {
        SDL_Texture* texture;
        int64_t lastUsed;
    };
    void Drop(int64_t usedBefore);

    SDL_Renderer* renderer_;
    std::filesystem::path assets_;
    int64_t frame_ = 0;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace deflect
