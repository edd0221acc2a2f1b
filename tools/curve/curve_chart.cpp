/*
 * Draws the measured curve into a surface in memory and saves it as a PNG, with no window opened.
 * DrawCurveChart starts SDL_ttf, then makes a Chart, which owns the surface and both fonts, and
 * has Panel draw on it twice: Easy above, Hard below. The legend and the save come last. Later
 * drawing covers earlier drawing, so background, grid and bars have to come in that order.
 */
#include "tools/curve/curve_chart.h"

#include <memory>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include "platform/drawing/font_files.h"

namespace deflect {
namespace {

// In pixels. The panels span y 110 to 410 and 500 to 800, which leaves the rest of the 900 for the
// lower level labels and the legend at 856.
constexpr int kWidth = 1400, kHeight = 900;
constexpr int kLeft = 90, kRight = 30, kTop = 70, kPanelHeight = 300, kPanelGap = 90;

// Colours that players with a red-green colour blindness tell apart as well (Okabe and Ito).
constexpr SDL_Color kBackground{250, 250, 252, 255}, kInk{40, 42, 54, 255},
    kGrid{214, 216, 224, 255}, kGradeA{0, 114, 178, 255}, kGradeB{86, 180, 233, 255},
    kGradeC{230, 159, 0, 255}, kSurvived{0, 158, 115, 255};

// A surface has to go back through SDL, which allocated it; unique_ptr's plain delete would not
// do.
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct FontClose {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
using Font = std::unique_ptr<TTF_Font, FontClose>;

class Chart {
public:
    // TTF_Init must have run before this opens the fonts. It throws when the surface or either
    // font is missing, so the other methods use them unchecked.
    Chart(const std::filesystem::path& dataRoot)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32)) {
        if (!surface_) throw std::runtime_error(SDL_GetError());
        const FontFiles fonts = FindFontFiles(FontFolders(dataRoot));
        if (!fonts.Found()) throw std::runtime_error("no DejaVu font to write the chart's text");
        text_.reset(TTF_OpenFont(fonts.regular.c_str(), 17));
        title_.reset(TTF_OpenFont(fonts.bold.c_str(), 21));
        if (!text_ || !title_) throw std::runtime_error(TTF_GetError());
        Box(0, 0, kWidth, kHeight, kBackground);
    }

    void Box(int x, int y, int w, int h, SDL_Color color) {
        const SDL_Rect rect{x, y, w, h};
        SDL_FillRect(surface_.get(), &rect,
                     SDL_MapRGBA(surface_->format, color.r, color.g, color.b, color.a));
    }

    // Text with its left (or, centred, its middle) at x and its top at y.
    void Write(const std::string& text, int x, int y, bool centred = false, bool title = false) {
        Surface line(
            TTF_RenderUTF8_Blended(title ? title_.get() : text_.get(), text.c_str(), kInk));
        // Text that cannot be rendered is left out, and the rest of the chart is still drawn.
        if (!line) return;
        SDL_Rect at{centred ? x - line->w / 2 : x, y, line->w, line->h};
        SDL_BlitSurface(line.get(), nullptr, surface_.get(), &at);
    }

    void Save(const std::filesystem::path& file) {
        if (IMG_SavePNG(surface_.get(), file.c_str()) != 0)
            throw std::runtime_error(fmt::format("{}: {}", file.string(), IMG_GetError()));
    }

private:
    Surface surface_;
    Font text_, title_;
};

void Panel(Chart& chart, const std::vector<CurveRow>& rows, bool easy, int top) {
    const int plotWidth = kWidth - kLeft - kRight;
    // Whole pixels a level: 31 rows share 1280 pixels as slots of 41, each with a bar of 27 set in
    // by 7. The max keeps an empty list from dividing by zero.
    const int slot = plotWidth / static_cast<int>(std::max<size_t>(rows.size(), 1));
    const int bar = std::max(slot * 2 / 3, 2);
    chart.Write(easy ? "Easy (the game at half speed)" : "Hard (the game at full speed)", kLeft,
                top - 30, false, true);
    for (int percent = 0; percent <= 100; percent += 25) {
        // y grows downwards, so 25% lies 75 pixels above the panel's foot.
        const int y = top + kPanelHeight - kPanelHeight * percent / 100;
        chart.Box(kLeft, y, plotWidth, 1, kGrid);
        chart.Write(fmt::format("{}%", percent), kLeft - 10 - 40, y - 10);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const CurveCell& cell = easy ? rows[i].easy : rows[i].hard;
        const int x = kLeft + static_cast<int>(i) * slot + (slot - bar) / 2;
        int foot = top + kPanelHeight;
        // Stacks one part on those before it: foot is the top of the stack so far. With 40 tries,
        // 10 A, 20 B and 5 C give heights of 75, 150 and 38. A cell without tries has a share of
        // 0, so its bar has no height.
        const auto segment = [&](int count, SDL_Color color) {
            const int height = static_cast<int>(std::lround(kPanelHeight * cell.Share(count)));
            chart.Box(x, foot - height, bar, height, color);
            foot -= height;
        };
        // Only scenes named this way have their grades drawn; another scene gets one bar for its
        // made count, since survived runs add to no grade.
        const bool graded = rows[i].scene.starts_with("Level_");
        if (graded) {
            segment(cell.a, kGradeA);
            segment(cell.b, kGradeB);
            segment(cell.c, kGradeC);
        } else {
            segment(cell.made, kSurvived);
        }
        const std::string& scene = rows[i].scene;
        const std::string label = graded ? scene.substr(scene.find('_') + 1) : "S";
        chart.Write(label, x + bar / 2, top + kPanelHeight + 6, true);
    }
}

}  // namespace

void DrawCurveChart(const std::vector<CurveRow>& rows, const std::string& caption,
                    const std::filesystem::path& dataRoot, const std::filesystem::path& file) {
    if (TTF_Init() != 0) throw std::runtime_error(TTF_GetError());
    {
        // The inner block ends the chart's life, and so closes its fonts, before TTF_Quit shuts
        // the library down.
        Chart chart(dataRoot);
        chart.Write(caption, kLeft, 16, false, true);
        Panel(chart, rows, true, kTop + 40);
        Panel(chart, rows, false, kTop + 40 + kPanelHeight + kPanelGap);
        // The legend, under the panels.
        const int y = kHeight - 44;
        int x = kLeft;
        for (const auto& [name, color] : {std::pair{"A", kGradeA},
                                          {"B", kGradeB},
                                          {"C", kGradeC},
                                          {"survived (S)", kSurvived}}) {
            chart.Box(x, y + 3, 18, 18, color);
            chart.Write(name, x + 26, y);
            // The step grows with the name's length, as a rough text width: 70 pixels after "A",
            // 180 after "survived (S)".
            x += 60 + 10 * static_cast<int>(std::string(name).size());
        }
        chart.Write("bar height: the share of tries that cleared; its parts: the grades", x + 20,
                    y);
        chart.Save(file);
    }
    TTF_Quit();
}

}  // namespace deflect
