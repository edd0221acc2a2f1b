/*
 * Opens its own connection to the X server, copies a visible window's pixels into plain memory and
 * closes the connection again.
 */
#include "tests/support/window_picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace deflect::testing {

std::optional<WindowPicture> ReadWindow(const std::string& display, unsigned long window) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return std::nullopt;
    std::optional<WindowPicture> picture;
    XWindowAttributes attributes;
    // XGetImage on an unmapped window is an X protocol error, so the map state is checked first.
    if (XGetWindowAttributes(connection, window, &attributes) && attributes.map_state == IsViewable)
        if (XImage* image = XGetImage(connection, window, 0, 0, attributes.width,
                                      attributes.height, AllPlanes, ZPixmap)) {
            picture.emplace();
            picture->width = attributes.width;
            picture->height = attributes.height;
            picture->pixels.reserve(static_cast<size_t>(attributes.width) * attributes.height);
            // Row order matches At: in a window 3 wide, pixel (2, 1) lands at index 5. The mask
            // drops bits above the colour, which would upset comparisons.
            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                    picture->pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
            XDestroyImage(image);
        }
    XCloseDisplay(connection);
    return picture;
}

}  // namespace deflect::testing
