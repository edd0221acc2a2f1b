/*
 * Works out how a text breaks into lines in a box, through Fit, and supplies the texture that
 * shows one line, through Line. Both look in a hash map first and do the costly work on a miss.
 * Each use stamps the entry with frame_, which EndFrame advances, and Drop removes entries by that
 * stamp. Without a regular font both return empty results.
 */
#include "platform/sdl/text_cache.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include <fmt/format.h>

#include "platform/log/log.h"

namespace deflect {
namespace {
// Texts shrink to fit their box down to this share of the authored size, then overflow.
constexpr float kSmallestShare = 0.4f;
constexpr int kSmallestPixels = 6;

// The shifts make the order of the fields count, so size 12 with width 20 and size 20 with width
// 12 normally hash apart.
size_t Combine(size_t seed, size_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

TTF_Font* Open(const std::filesystem::path& file) {
    if (file.empty()) return nullptr;
    // The size 32 is only a start; Font sets the wanted one before the font is used.
    TTF_Font* font = TTF_OpenFont(file.c_str(), 32);
    if (!font)
        Log::Write(fmt::format("cannot open the font {}: {}", file.string(), TTF_GetError()));
    return font;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline yields no empty part at the end, so a text ending in a newline would lose its last,
    // blank line without this.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}
}  // namespace

size_t TextCache::Hash::operator()(const LineKey& key) const {
    size_t h = std::hash<std::string>()(key.text);
    h = Combine(h, static_cast<size_t>(key.size));
    h = Combine(h, key.rgb);
    return Combine(h, key.bold);
}

size_t TextCache::Hash::operator()(const LayoutKey& key) const {
    size_t h = std::hash<std::string>()(key.text);
    h = Combine(h, static_cast<size_t>(key.size));
    h = Combine(h, static_cast<size_t>(key.width));
    h = Combine(h, static_cast<size_t>(key.height));
    return Combine(h, key.bold);
}

TextCache::TextCache(SDL_Renderer* renderer, FontFiles files) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        Log::Write(fmt::format("text is not drawn: SDL2_ttf failed to start: {}", TTF_GetError()));
        return;
    }
    if (!files.Found()) {
        Log::Write(
            "text is not drawn: the font DejaVuSans.ttf is missing (install the Debian "
            "package fonts-dejavu-core)");
        return;
    }
    regular_ = Open(files.regular);
    // A null bold_ makes Font fall back to the regular face, so a shared file is not opened twice.
    bold_ = files.bold == files.regular ? nullptr : Open(files.bold);
}

TextCache::~TextCache() {
    // No entry is stamped later than frame_, so this destroys every cached texture. The SDL
    // renderer must therefore outlive the cache.
    Drop(frame_ + 1);
    if (bold_) TTF_CloseFont(bold_);
    if (regular_) TTF_CloseFont(regular_);
    TTF_Quit();
}

TTF_Font* TextCache::Font(bool bold, int pixelSize) {
    TTF_Font* font = bold && bold_ ? bold_ : regular_;
    // One font object serves all sizes of its face, so the size set here holds only until the next
    // call for that face.
    if (font) TTF_SetFontSize(font, pixelSize);
    return font;
}

int TextCache::Measure(TTF_Font* font, const std::string& text) const {
    int width = 0, height = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
    return width;
}

void TextCache::Wrap(const std::string& text, TTF_Font* font, int boxWidth, TextLayout& layout) {
    for (const std::string& paragraph : Split(text, '\n')) {
        std::string line;
        for (const std::string& word : Split(paragraph, ' ')) {
            const std::string longer = line.empty() ? word : line + ' ' + word;
            // A word too wide for the box still gets a line of its own, without a blank one before
            // it; Layout then tries a smaller size.
            if (!line.empty() && Measure(font, longer) > boxWidth) {
                layout.lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        layout.lines.push_back(line);
    }
    for (const std::string& line : layout.lines) layout.widths.push_back(Measure(font, line));
}

TextLayout TextCache::Layout(const std::string& text, int pixelSize, bool bold, int boxWidth,
                             int boxHeight) {
    const int smallest =
        std::max(kSmallestPixels, static_cast<int>(static_cast<float>(pixelSize) * kSmallestShare));
    // Each try is a tenth smaller, rounded down: 20 goes to 18, 16, 14, 12, 10, 9 and ends at 8,
    // its smallest share. At that size the layout is returned even if it overflows, which ends the
    // loop.
    for (int size = std::max(pixelSize, 1);; size = std::max(smallest, size * 9 / 10)) {
        TextLayout layout;
        layout.pixelSize = size;
        TTF_Font* font = Font(bold, size);
        layout.lineSkip = TTF_FontLineSkip(font);
        Wrap(text, font, boxWidth, layout);
        // There is at least one line here, because Fit turns empty texts away and Wrap adds a line
        // even for a blank paragraph.
        const int widest = *std::max_element(layout.widths.begin(), layout.widths.end());
        // The last line needs only its letters' height, not a full line's gap.
        const int height = static_cast<int>(layout.lines.size() - 1) * layout.lineSkip + size;
        if ((widest <= boxWidth && height <= boxHeight) || size <= smallest) return layout;
    }
}

const TextLayout& TextCache::Fit(const std::string& text, int pixelSize, bool bold, int boxWidth,
                                 int boxHeight) {
    static const TextLayout kNothing;
    if (!regular_ || text.empty()) return kNothing;
    LayoutKey key{text, pixelSize, boxWidth, boxHeight, bold};
    auto found = layouts_.find(key);
    if (found == layouts_.end()) {
        TextLayout layout = Layout(text, pixelSize, bold, boxWidth, boxHeight);
        found = layouts_.emplace(std::move(key), LayoutEntry{std::move(layout), frame_}).first;
    }
    found->second.lastUsed = frame_;
    // The reference points into the map. It outlasts later insertions, but not the entry's removal
    // by EndFrame or Trim.
    return found->second.layout;
}

TextLine TextCache::Line(const std::string& line, int pixelSize, bool bold, SDL_Color color) {
    if (!regular_ || line.empty()) return {};
    // Alpha is left out of the key, so a fading text keeps using one texture.
    const uint32_t rgb = (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    LineKey key{line, pixelSize, rgb, bold};
    auto found = lines_.find(key);
    if (found == lines_.end()) {
        ++renders_;
        TextLine rendered;
        const SDL_Color opaque{color.r, color.g, color.b, 255};
        if (SDL_Surface* surface =
                TTF_RenderUTF8_Blended(Font(bold, pixelSize), line.c_str(), opaque)) {
            rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            rendered.width = surface->w;
            rendered.height = surface->h;
            SDL_FreeSurface(surface);
            if (rendered.texture) SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
        }
        // A failed rendering is stored too, with a null texture, so it is not tried again on every
        // frame.
        found = lines_.emplace(std::move(key), LineEntry{rendered, frame_}).first;
    }
    found->second.lastUsed = frame_;
    return found->second.line;
}

void TextCache::Drop(int64_t usedBefore) {
    std::erase_if(lines_, [usedBefore](const auto& entry) {
        if (entry.second.lastUsed >= usedBefore) return false;
        // Erasing the entry would not free the texture, as the map holds a plain pointer.
        if (entry.second.line.texture) SDL_DestroyTexture(entry.second.line.texture);
        return true;
    });
    std::erase_if(layouts_,
                  [usedBefore](const auto& entry) { return entry.second.lastUsed < usedBefore; });
}

void TextCache::EndFrame() {
    ++frame_;
    // At frame 150, entries last used before frame 30 go. With a check every 30 frames, an unused
    // entry lasts 121 to 150 frames.
    if (frame_ % 30 == 0) Drop(frame_ - kKeepFrames);
}

void TextCache::Trim() {
    Drop(frame_);
}

}  // namespace deflect
