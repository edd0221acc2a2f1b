// Draws the game's icon from data/icon.json with the game's own renderer, at every size the
// desktop asks for: deflect_icon ICON_SCENE OUT_DIR writes OUT_DIR/deflect-<size>.png.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "game/components.h"
#include "platform/engine/data_root.h"
#include "platform/engine/engine.h"
#include "platform/sdl/frame_surface.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"

namespace {

constexpr int kSizes[] = {256, 128, 64, 48};

// The scene is drawn on a 16:9 frame as tall as the icon; the icon is its middle square.
void WriteIcon(deflect::Engine& engine, int size, const std::filesystem::path& file) {
    // Whole-number division rounds down: 256 gives 455, and the middle square then starts at (455
    // - 256) / 2 = 99.
    const int width = size * 16 / 9;
    deflect::FrameSurface frame(width, size, engine.dataRoot());
    frame.Draw(engine);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    // A plain copy keeps each pixel's colour and alpha; blending onto the new surface's zeroed
    // pixels would darken translucent ones.
    SDL_SetSurfaceBlendMode(frame.surface(), SDL_BLENDMODE_NONE);
    const SDL_Rect middle{(width - size) / 2, 0, size, size};
    SDL_BlitSurface(frame.surface(), &middle, icon, nullptr);
    const int saved = IMG_SavePNG(icon, file.c_str());
    // Freed before the check, so the throw leaks nothing.
    SDL_FreeSurface(icon);
    if (saved != 0) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: deflect_icon ICON_SCENE OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path scene = argv[1], out = argv[2];
    // The random suffix keeps runs at the same time out of each other's scratch folder.
    std::random_device device;
    const auto scratch =
        std::filesystem::temp_directory_path() / ("deflect-icon-" + std::to_string(device()));
    try {
        std::filesystem::create_directories(out);
        {
            // The inner block closes the engine and then the settings before their folder is
            // removed.
            deflect::SqliteSettingsStore settings(scratch);
            deflect::RegisterComponents();
            deflect::Engine engine(
                {deflect::FindDataRoot(deflect::RunningExecutable()), 0, {}, scratch}, settings);
            engine.LoadSceneFile(scene);
            // One frame of zero length brings the scene in; every size is then drawn from that
            // same state.
            engine.RunFrame(0);
            for (int size : kSizes)
                WriteIcon(engine, size, out / ("deflect-" + std::to_string(size) + ".png"));
        }
        std::filesystem::remove_all(scratch);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "deflect_icon: %s\n", error.what());
        // With an error code the clean-up cannot throw out of the handler, so the exit status
        // stays 1.
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
        return 1;
    }
    return 0;
}
