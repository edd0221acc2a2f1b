#pragma once
// Text through SDL2_ttf. A text is fitted to its box once (wrapped at the box's width, made
// smaller until it fits) and each line is rendered once into a texture; both are kept while
// they are drawn and dropped a while after they are last used.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/drawing/font_files.h"

namespace deflect {

struct TextLayout {
    int pixelSize = 0;
    int lineSkip = 0;
    std::vector<std::string> lines;
    std::vector<int> widths;
};

struct TextLine {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

class TextCache {
public:
    // Frames an entry may go unused before it is dropped.
    static constexpr int64_t kKeepFrames = 120;

    TextCache(SDL_Renderer* renderer, FontFiles files);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool HasFont() const { return regular_ != nullptr; }

    // The text fitted into a box of output pixels at up to pixelSize.
    const TextLayout& Fit(const std::string& text, int pixelSize, bool bold, int boxWidth,
                          int boxHeight);
    // One line in an opaque colour; the caller applies the alpha.
    TextLine Line(const std::string& line, int pixelSize, bool bold, SDL_Color color);

    // Ends a frame: entries unused for kKeepFrames go. Trim drops every entry not yet used in
    // the frame under way.
    void EndFrame();
    void Trim();

    size_t TextureCount() const { return lines_.size(); }
    int64_t RenderCount() const { return renders_; }

private:
    struct LineKey {
        std::string text;
        int size;
        uint32_t rgb;
        bool bold;
        friend bool operator==(const LineKey&, const LineKey&) = default;
    };
    struct LayoutKey {
        std::string text;
        int size, width, height;
        bool bold;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    struct Hash {
        size_t operator()(const LineKey& key) const;
        size_t operator()(const LayoutKey& key) const;
    };
    struct LineEntry {
        TextLine line;
        int64_t lastUsed;
    };
    struct LayoutEntry {
        TextLayout layout;
        int64_t lastUsed;
    };

    TTF_Font* Font(bool bold, int pixelSize);
    TextLayout Layout(const std::string& text, int pixelSize, bool bold, int boxWidth,
                      int boxHeight);
    void Wrap(const std::string& text, TTF_Font* font, int boxWidth, TextLayout& layout);
    int Measure(TTF_Font* font, const std::string& text) const;
    void Drop(int64_t usedBefore);

    SDL_Renderer* renderer_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    int64_t frame_ = 0;
    int64_t renders_ = 0;
    std::unordered_map<LineKey, LineEntry, Hash> lines_;
    std::unordered_map<LayoutKey, LayoutEntry, Hash> layouts_;
};

}  // namespace deflect
