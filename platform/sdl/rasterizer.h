#pragma once
// Fills shapes straight into the frame's 32-bit surface, anti-aliased: every pixel takes the
// share of its area the shape covers (four sub-rows, exact across each), times the colour's
// alpha. SDL's software renderer blends each filled triangle through a temporary surface the
// size of its bounding box, which made a busy frame take 20 ms; this fills only what is covered.

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/drawing/contour.h"

namespace deflect {

class Rasterizer {
public:
    explicit Rasterizer(SDL_Surface* target);

    void SetClip(const SDL_Rect& clip) { clip_ = clip; }
    // Replaces the area's pixels with the colour, alpha included; within the clip unless told
    // otherwise.
    void Paint(const SDL_Rect& area, SDL_Color color, bool clipped = true);
    // The area the contours enclose (non-zero winding), in the colour.
    void Fill(const std::vector<Contour>& contours, SDL_Color color);

private:
    struct Edge {
        float yTop, yBottom;  // yTop < yBottom
        float xAtTop, slope;  // x = xAtTop + (y - yTop) * slope
        int winding;          // +1 going down, -1 going up
    };
    struct Crossing {
        float x;
        int winding;
    };

    // One row's drawing: a run of pixels at one alpha, then one pixel at its own.
    struct Step {
        int from, count;
        Uint32 runAlpha;
        int pixel;
        Uint32 pixelAlpha;
    };

    void AddEdges(const Contour& contour);
    // True when the next row is covered the same way (upright edges only, none starting or
    // ending), so its steps can be repeated.
    bool CoverRow(int row);
    bool SameNextRow(int row) const;
    void CoverSpan(float left, float right);
    void MakeSteps(float alpha);
    void DrawSteps(int row, Uint32 source);

    SDL_Surface* target_;
    SDL_Rect clip_;
    std::vector<Edge> edges_;          // by yTop
    std::vector<const Edge*> active_;  // the edges the current sub-row may cross
    size_t nextEdge_ = 0;
    std::vector<Crossing> crossings_;
    // Per pixel of the row under way: partial coverage, and the steps of full coverage; marks
    // are the pixels either was written at. Between two marks the coverage does not change.
    std::vector<float> partial_, full_;
    std::vector<int> marks_;
    std::vector<Step> steps_;
};

}  // namespace deflect
