#pragma once
// What an X window shows, read back from the X server (not from the program that draws it), so
// a test sees the picture a player would.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace deflect::testing {

struct WindowPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row from the top

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    friend bool operator==(const WindowPicture&, const WindowPicture&) = default;
};

// None when the display or the window cannot be read.
std::optional<WindowPicture> ReadWindow(const std::string& display, unsigned long window);

}  // namespace deflect::testing
