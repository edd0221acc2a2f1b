/*
 * Turns contours into edges and walks them down the surface row by row, sampling each row at four
 * heights. Fill sorts the edges, CoverRow finds the spans between crossings, CoverSpan adds them
 * to per-pixel coverage, MakeSteps condenses that into runs and single pixels, and DrawSteps puts
 * these on the surface. The stages share member buffers, so they must run in this order, and
 * partial_ and full_ must be zero again before the next row is covered. Paint works apart from
 * this and overwrites a rectangle.
 */
#include "platform/sdl/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace deflect {
namespace {

constexpr int kSubRows = 4;
constexpr float kSubRowWeight = 1.0f / kSubRows;

// Source over destination for one 0xAARRGGBB pixel; alpha is 0..256.
Uint32 Blend(Uint32 source, Uint32 destination, Uint32 alpha) {
    // Two channels share one multiplication, 16 bits apart. As alpha and keep add up to 256, a
    // channel reaches at most 255 * 256 = 65280 and cannot spill into its neighbour.
    const Uint32 keep = 256 - alpha;
    const Uint32 redBlue =
        (((source & 0x00FF00FF) * alpha + (destination & 0x00FF00FF) * keep) >> 8) & 0x00FF00FF;
    const Uint32 alphaGreen =
        ((((source >> 8) & 0x00FF00FF) * alpha + ((destination >> 8) & 0x00FF00FF) * keep) >> 8) &
        0x00FF00FF;
    return redBlue | (alphaGreen << 8);
}

#if defined(__SSE2__)
// Four pixels at a time: each channel widened to 16 bits, mixed, narrowed back.
int BlendFour(Uint32* pixels, int count, Uint32 source, Uint32 alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - alpha));
    const __m128i wide = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(source)), zero);
    const __m128i add = _mm_mullo_epi16(wide, _mm_set1_epi16(static_cast<short>(alpha)));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        // The sum can pass 32767 but not 65535, so the lanes hold it as unsigned and the shift
        // must be the logical one.
        const __m128i low = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep), add), 8);
        const __m128i high = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep), add), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_packus_epi16(low, high));
    }
    return i;
}
#else
int BlendFour(Uint32*, int, Uint32, Uint32) {
    return 0;
}
#endif

// A run of pixels under one coverage: copied when opaque, else blended at one alpha.
void FillRun(Uint32* pixels, int count, Uint32 source, Uint32 alpha) {
    if (count <= 0 || alpha == 0) return;
    if (alpha >= 256) {
        std::fill(pixels, pixels + count, source);
        return;
    }
    for (int i = BlendFour(pixels, count, source, alpha); i < count; ++i)
        pixels[i] = Blend(source, pixels[i], alpha);
}

}  // namespace

// A span that ends at the right border marks the index just past the last pixel, so the row
// buffers are longer than the row.
Rasterizer::Rasterizer(SDL_Surface* target)
    : target_(target),
      clip_{0, 0, target->w, target->h},
      partial_(static_cast<size_t>(target->w) + 2, 0.0f),
      full_(static_cast<size_t>(target->w) + 2, 0.0f) {}

void Rasterizer::AddEdges(const Contour& contour) {
    for (size_t i = 0; i < contour.size(); ++i) {
        Vec2 a = contour[i], b = contour[(i + 1) % contour.size()];
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) ||
            !std::isfinite(b.y) || a.y == b.y)
            continue;
        int winding = 1;
        // Edges are stored downwards, with their direction kept in the winding: (10,8) to (4,2)
        // becomes a start at (4,2), slope 1, winding -1.
        if (a.y > b.y) {
            std::swap(a, b);
            winding = -1;
        }
        edges_.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y), winding});
    }
}

void Rasterizer::CoverSpan(float left, float right) {
    left = std::max(left, static_cast<float>(clip_.x));
    right = std::min(right, static_cast<float>(clip_.x + clip_.w));
    if (right <= left) return;
    const int first = static_cast<int>(left), last = static_cast<int>(right);
    marks_.push_back(first);
    if (first == last) {
        partial_[first] += (right - left) * kSubRowWeight;
        return;
    }
    marks_.push_back(first + 1);
    marks_.push_back(last);
    // For 2.25 to 5.5, pixel 2 gets 0.75 of the sub-row's weight and pixel 5 gets 0.5, while full_
    // rises at 3 and falls at 5. A long span thus costs no more writes than a short one.
    partial_[first] += (static_cast<float>(first + 1) - left) * kSubRowWeight;
    partial_[last] += (right - static_cast<float>(last)) * kSubRowWeight;
    full_[first + 1] += kSubRowWeight;
    full_[last] -= kSubRowWeight;
}

bool Rasterizer::CoverRow(int row) {
    bool settled = true;
    for (int sub = 0; sub < kSubRows; ++sub) {
        const float y = static_cast<float>(row) + (static_cast<float>(sub) + 0.5f) * kSubRowWeight;
        const size_t before = active_.size();
        // An edge counts from its top up to but not including its bottom, so where one edge
        // continues another, one crossing is found, not two. active_ holds pointers into edges_,
        // which must not change while rows are walked.
        while (nextEdge_ < edges_.size() && edges_[nextEdge_].yTop <= y)
            active_.push_back(&edges_[nextEdge_++]);
        const size_t added = active_.size() - before;
        const size_t removed =
            std::erase_if(active_, [y](const Edge* edge) { return edge->yBottom <= y; });
        // Changes at the first sub-row fall between this row and the one before, so they leave
        // this row uniform.
        if (sub > 0 && (added > 0 || removed > 0)) settled = false;
        crossings_.clear();
        for (const Edge* edge : active_) {
            if (edge->slope != 0) settled = false;
            crossings_.push_back({edge->xAtTop + (y - edge->yTop) * edge->slope, edge->winding});
        }
        std::sort(crossings_.begin(), crossings_.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings_.size(); ++i) {
            winding += crossings_[i].winding;
            // A winding that runs 1, 2, 1, 0 gives three touching spans, so overlapping contours
            // are not covered twice.
            if (winding != 0) CoverSpan(crossings_[i].x, crossings_[i + 1].x);
        }
    }
    return settled && SameNextRow(row);
}

bool Rasterizer::SameNextRow(int row) const {
    // The centre of the next row's last sub-row, 11.875 for row 10. An edge starting or ending by
    // then would change that row.
    const float lastSubRow = static_cast<float>(row + 1) + (kSubRows - 0.5f) * kSubRowWeight;
    if (nextEdge_ < edges_.size() && edges_[nextEdge_].yTop <= lastSubRow) return false;
    for (const Edge* edge : active_)
        if (edge->yBottom <= lastSubRow) return false;
    return true;
}

void Rasterizer::MakeSteps(float alpha) {
    const int end = clip_.x + clip_.w;
    const auto amountOf = [alpha](float cover) {
        return cover <= 0 ? 0u : static_cast<Uint32>(alpha * std::min(cover, 1.0f) + 0.5f);
    };
    std::sort(marks_.begin(), marks_.end());
    marks_.erase(std::unique(marks_.begin(), marks_.end()), marks_.end());
    steps_.clear();
    float running = 0;
    int from = marks_.front();
    for (int mark : marks_) {
        // The run before the mark has the coverage from before full_[mark] is added. For a span of
        // 2.25 to 5.5 in all four sub-rows at alpha 256, pixel 2 gets 192, pixels 3 and 4 get 256,
        // and pixel 5 gets 128.
        const Uint32 runAlpha = amountOf(running);
        running += full_[mark];
        // A mark at the clip's right edge only closes the run; its alpha of 0 keeps DrawSteps from
        // touching that pixel.
        const Uint32 pixelAlpha = mark < end ? amountOf(running + partial_[mark]) : 0;
        steps_.push_back({from, std::min(mark, end) - from, runAlpha, mark, pixelAlpha});
        full_[mark] = partial_[mark] = 0;
        from = mark + 1;
    }
    marks_.clear();
}

void Rasterizer::DrawSteps(int row, Uint32 source) {
    auto* pixels =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + row * target_->pitch);
    for (const Step& step : steps_) {
        FillRun(pixels + step.from, step.count, source, step.runAlpha);
        if (step.pixelAlpha >= 256)
            pixels[step.pixel] = source;
        else if (step.pixelAlpha > 0)
            pixels[step.pixel] = Blend(source, pixels[step.pixel], step.pixelAlpha);
    }
}

void Rasterizer::Fill(const std::vector<Contour>& contours, SDL_Color color) {
    if (color.a == 0) return;
    edges_.clear();
    for (const Contour& contour : contours) AddEdges(contour);
    if (edges_.empty()) return;
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
    active_.clear();
    nextEdge_ = 0;
    const float top = edges_.front().yTop;
    float bottom = top;
    for (const Edge& edge : edges_) bottom = std::max(bottom, edge.yBottom);
    const int firstRow = std::max(clip_.y, static_cast<int>(std::floor(top)));
    const int lastRow = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(bottom))) - 1;
    // Packed by hand, so the surface must hold 0xAARRGGBB pixels. The colour's own alpha scales
    // the coverage instead: 255 becomes 256, which FillRun copies without blending.
    const Uint32 source = 0xFF000000u | (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | color.b;
    const float alpha = color.a * (256.0f / 255.0f);
    bool repeat = false;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (repeat) {
            // active_ and nextEdge_ stay as they are on a repeated row, since no edge starts or
            // ends in it.
            repeat = SameNextRow(row);
        } else {
            repeat = CoverRow(row);
            // MakeSteps reads the first mark, so a row without marks must skip it, and the steps
            // of an earlier row must not be drawn again.
            if (marks_.empty()) {
                steps_.clear();
            } else {
                MakeSteps(alpha);
            }
        }
        DrawSteps(row, source);
    }
}

void Rasterizer::Paint(const SDL_Rect& area, SDL_Color color, bool clipped) {
    const SDL_Rect whole{0, 0, target_->w, target_->h};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&area, clipped ? &clip_ : &whole, &inside)) return;
    const Uint32 pixel = SDL_MapRGBA(target_->format, color.r, color.g, color.b, color.a);
    auto rowAt = [this, &inside](int row) {
        return static_cast<Uint32*>(target_->pixels) + row * (target_->pitch / 4) + inside.x;
    };
    Uint32* first = rowAt(inside.y);
    std::fill_n(first, inside.w, pixel);
    // The other rows copy the first: in the page, where no fill is vectorised, a copy of a row
    // is several times faster than filling it.
    for (int row = inside.y + 1; row < inside.y + inside.h; ++row)
        std::memcpy(rowAt(row), first, static_cast<size_t>(inside.w) * sizeof(Uint32));
}

}  // namespace deflect
