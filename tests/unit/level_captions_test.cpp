// A level's caption is a sign in the world: in the level's first view, so it is read before the
// launch, and clear of every piece, so it never hides an item, a hazard or the way.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/sprite.h"
#include "platform/graphics/world_view.h"
#include "tools/level_run.h"

namespace deflect {
namespace {

struct Box {
    Vec2 min, max;
    bool Meets(const Box& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y &&
               other.min.y < max.y;
    }
};

// What the sprite covers in the world, turned with its object: the box round its turned shape.
Box Covered(const GameObject& object, const Sprite& sprite) {
    const Vec3 scale = object.LossyScale();
    const Vec2 half{std::abs(sprite.size.x * scale.x) / 2, std::abs(sprite.size.y * scale.y) / 2};
    const float radians = object.Rotation() / kDegreesPerRadian;
    const float c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    const Vec2 reach{half.x * c + half.y * s, half.x * s + half.y * c};
    const Vec2 at = object.Position().xy();
    return {at - reach, at + reach};
}

TEST(LevelCaptions, StandInTheFirstViewClearOfEveryPiece) {
    int captioned = 0;
    for (int n = 0; n <= 30; ++n) {
        const std::string level = n == 0 ? "Prototype1" : "Level_" + std::to_string(n);
        LevelRun run(level, 1);
        while (!run.ball()) run.Step();
        const GameObject* caption = run.engine().Find("Caption");
        if (!caption) continue;
        ++captioned;
        const Box sign = Covered(*caption, *caption->GetComponent<Sprite>());
        const WorldView view = WorldView::Of(*Camera::FirstActive(run.engine()));
        EXPECT_TRUE(view.Shows(sign.min, 0) && view.Shows(sign.max, 0)) << level;
        for (const GameObject* object : run.engine().Objects()) {
            const Sprite* sprite = object->GetComponent<Sprite>();
            if (object == caption || !sprite || !object->ActiveInHierarchy()) continue;
            EXPECT_FALSE(sign.Meets(Covered(*object, *sprite)))
                << level << ": the caption covers " << object->Path();
        }
    }
    EXPECT_GT(captioned, 0);
}

}  // namespace
}  // namespace deflect
