/*
 * Composes a frame in layers: the bars around the screen, its background, the world, the UI and
 * then the overlay, through a DrawContext that lends them the canvas, both caches and the view.
 * Releasing assets on request comes first. Ending the frame on the canvas and both caches comes
 * last, also when the canvas reports that nothing was drawn.
 */
#include "platform/sdl/renderer.h"

#include <cmath>

#include "platform/drawing/font_files.h"
#include "platform/drawing/palette.h"
#include "platform/engine/engine.h"
#include "platform/graphics/camera.h"
#include "platform/sdl/draw_context.h"
#include "platform/ui/ui_rect.h"

namespace deflect {

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface,
                   const std::filesystem::path& dataRoot)
    : canvas_(renderer, surface),
      text_(renderer, FindFontFiles(FontFolders(dataRoot))),
      images_(renderer, dataRoot / "assets") {}

void Renderer::ReleaseWhenAsked(Engine& engine) {
    // Comparing counters turns several requests between two frames into one release. It runs
    // before anything is drawn, so Trim finds no text used in this frame and empties text_.
    if (engine.app().assetReleases == assetReleases_) return;
    assetReleases_ = engine.app().assetReleases;
    text_.Trim();
    images_.Trim();
    canvas_.Forget();
}

bool Renderer::Draw(Engine& engine, int outputWidth, int outputHeight) {
    ReleaseWhenAsked(engine);
    const Letterbox box = Letterbox::Fit(outputWidth, outputHeight);
    const Camera* camera = Camera::FirstActive(engine);
    const SDL_Rect screen =
        OutputArea(box, {0, 0}, {UiRect::kReferenceWidth, UiRect::kReferenceHeight});
    DrawContext context{
        canvas_, box,     screen, camera ? WorldView::Of(*camera) : WorldView::Default(),
        text_,   images_, hover_, warned_};

    canvas_.SetClip(nullptr);
    // The bars beside or above and below the screen, each pixel painted once.
    const SDL_Rect bars[] = {
        {0, 0, screen.x, outputHeight},
        {screen.x + screen.w, 0, outputWidth - screen.x - screen.w, outputHeight},
        {screen.x, 0, screen.w, screen.y},
        {screen.x, screen.y + screen.h, screen.w, outputHeight - screen.y - screen.h}};
    // In a 1280x800 output with the screen at y 40 and 720 high, the side bars have no width and
    // are skipped.
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) canvas_.Paint(palette::kBars, &bar);
    canvas_.Paint(camera ? camera->background : palette::kNight, &screen);
    canvas_.SetClip(&screen);

    DrawWorld(engine, context);
    DrawUi(engine, context);
    DrawOverlay(context, overlay_);

    canvas_.SetClip(nullptr);
    const bool drawn = canvas_.EndFrame();
    text_.EndFrame();
    images_.EndFrame();
    return drawn;
}

}  // namespace deflect
