/*
 * Loads pictures on first use and stamps each with the frame it was last asked for. Drop frees by
 * that stamp, and the periodic sweep, Trim and the destructor differ only in the limit they pass.
 */
#include "platform/sdl/image_cache.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include "platform/log/log.h"

namespace deflect {
namespace {
constexpr int64_t kKeepFrames = 600;
}

ImageCache::ImageCache(SDL_Renderer* renderer, std::filesystem::path assets)
    : renderer_(renderer), assets_(std::move(assets)) {}

ImageCache::~ImageCache() {
    // One past the current frame, so entries used in this very frame go too.
    Drop(frame_ + 1);
}

SDL_Texture* ImageCache::Get(const std::string& name) {
    auto found = entries_.find(name);
    if (found == entries_.end()) {
        const std::filesystem::path file = assets_ / name;
        SDL_Texture* texture = IMG_LoadTexture(renderer_, file.c_str());
        if (texture)
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        else
            Log::Write(
                fmt::format("cannot read the picture {}: {}", file.string(), IMG_GetError()));
        // A failed load is kept as null, so the file is not tried and logged again on every frame.
        found = entries_.emplace(name, Entry{texture, frame_}).first;
    }
    found->second.lastUsed = frame_;
    return found->second.texture;
}

void ImageCache::Drop(int64_t usedBefore) {
    std::erase_if(entries_, [usedBefore](const auto& entry) {
        if (entry.second.lastUsed >= usedBefore) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

void ImageCache::EndFrame() {
    ++frame_;
    // A picture last used in frame 100 survives the sweep at 660 (limit 60) and goes at 720 (limit
    // 120).
    if (frame_ % 60 == 0) Drop(frame_ - kKeepFrames);
}

void ImageCache::Trim() {
    Drop(frame_);
}

}  // namespace deflect
