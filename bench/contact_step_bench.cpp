// One fixed step of contact reporting for a ball travelling over a field of 60 colliders, set
// against a full Box2D world step and against the bare tree query it is built on.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/collider_shape.h"
#include "platform/physics/contact_world.h"

namespace deflect {
namespace {

constexpr float kBallRadius = 0.4f;
// Also the period of the path index: the benchmarks take their step modulo this, so a run of any
// length keeps circling the same path.
constexpr int kPathSteps = 1024;

// One collider of the field in neutral form, so that ContactWorld, b2World and the bare tree are
// filled from identical data.
struct Placed {
    ShapeDesc shape;
    Pose pose;
    bool trigger;
};

// A 10 x 6 grid of boxes, triangles and circles, every other one a trigger.
std::vector<Placed> Field() {
    std::vector<Placed> field;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 10; ++column) {
            // The index alone decides kind, angle and trigger flag. Index 13 is row 1, column 3: a
            // triangle (13 % 3 == 1) at (6, 2), turned 195 degrees, and solid because 13 is odd.
            const int index = static_cast<int>(field.size());
            ShapeDesc shape;
            if (index % 3 == 0) shape = {ShapeKind::Box, {}, {1.2f, 0.8f}};
            if (index % 3 == 1)
                shape = {ShapeKind::Polygon, {}, {}, 0, {{-0.6f, -0.5f}, {0.6f, -0.5f}, {0, 0.6f}}};
            if (index % 3 == 2) shape = {ShapeKind::Circle, {}, {}, 0.5f};
            const Pose pose{{2.0f * column, 2.0f * row}, 15.0f * index, {1, 1}};
            field.push_back({shape, pose, index % 2 == 0});
        }
    }
    return field;
}

// A slow figure sweeping the whole field, so pairs keep starting and ending.
std::vector<Vec2> BallPath() {
    std::vector<Vec2> path;
    for (int i = 0; i < kPathSteps; ++i) {
        // Both sines below take whole multiples of t, so the curve closes and the jump from step
        // 1023 back to 0 is as short as the others. A step moves at most about 0.175 in x and 0.07
        // in y, well under the ball's radius.
        const float t = 2 * b2_pi * static_cast<float>(i) / kPathSteps;
        path.push_back({9 + 9.5f * std::sin(3 * t), 5 + 5.5f * std::sin(2 * t + 0.5f)});
    }
    return path;
}

// Box2D wants radians, and a b2Transform has no room for scale; pose.scale has to go into the
// shape through ColliderShape::Build instead.
b2Transform ToTransform(const Pose& pose) {
    return {b2Vec2(pose.position.x, pose.position.y), b2Rot(pose.angleDegrees / kDegreesPerRadian)};
}

void BM_ContactWorldStep(benchmark::State& state) {
    ContactWorld world;
    for (const Placed& p : Field()) world.Add(p.shape, p.pose, p.trigger, false);
    const std::vector<Vec2> path = BallPath();
    const ColliderId ball =
        world.Add({ShapeKind::Circle, {}, {}, kBallRadius}, {path[0], 0, {1, 1}}, false, true);
    // Kept outside the loop: clear() leaves the capacity, so steps stop paying for allocation once
    // the vector has grown.
    std::vector<ContactEvent> events;
    size_t step = 0, reported = 0;
    for (auto _ : state) {
        world.SetPose(ball, {path[step++ % kPathSteps], 0, {1, 1}});
        events.clear();
        world.Step(events);
        reported += events.size();
        benchmark::DoNotOptimize(events.data());
    }
    // step has gone up once per iteration, so it is the number of steps measured.
    state.counters["events/step"] = static_cast<double>(reported) / step;
}
BENCHMARK(BM_ContactWorldStep);

// The ball's step as the game takes it: its way swept for the first solid it meets, then the
// step's reports.
void BM_ContactWorldSweepAndStep(benchmark::State& state) {
    ContactWorld world;
    for (const Placed& p : Field()) world.Add(p.shape, p.pose, p.trigger, false);
    const std::vector<Vec2> path = BallPath();
    const ColliderId ball =
        world.Add({ShapeKind::Circle, {}, {}, kBallRadius}, {path[0], 0, {1, 1}}, false, true);
    // Accepts whatever collider it is asked about, so the sweep leaves none out on the filter's
    // account.
    const auto everySolid = [](ColliderId) { return true; };
    std::vector<ContactEvent> events;
    size_t step = 0, met = 0;
    for (auto _ : state) {
        // The second modulo closes the loop: from path[1023] the ball heads to path[0].
        const Vec2 from = path[step % kPathSteps], to = path[(step + 1) % kPathSteps];
        met += world.SweepCircle(ball, from, to - from, everySolid).has_value();
        // The ball goes to the end of its way even when the sweep met something, which keeps the
        // path, and so the work, the same from lap to lap.
        world.SetPose(ball, {to, 0, {1, 1}});
        ++step;
        events.clear();
        world.Step(events);
        benchmark::DoNotOptimize(events.data());
    }
    state.counters["meetings/step"] = static_cast<double>(met) / step;
}
BENCHMARK(BM_ContactWorldSweepAndStep);

// Counts beginnings and endings together: passing into a collider and out again adds two.
struct CountingListener : b2ContactListener {
    void BeginContact(b2Contact*) override { ++changes; }
    void EndContact(b2Contact*) override { ++changes; }
    size_t changes = 0;
};

void BM_Box2dWorldStep(benchmark::State& state) {
    b2World world(b2Vec2(0, 0));
    world.SetAllowSleeping(false);  // a body moved only by SetTransform would fall asleep
    CountingListener listener;
    world.SetContactListener(&listener);
    // These bodies keep b2BodyDef's default static type, and static bodies make no contacts with
    // one another, so the listener hears only of pairs with the ball.
    for (const Placed& p : Field()) {
        ColliderShape shape;
        shape.Build(p.shape, p.pose.scale);
        b2BodyDef def;
        def.position.Set(p.pose.position.x, p.pose.position.y);
        def.angle = p.pose.angleDegrees / kDegreesPerRadian;
        b2FixtureDef fixture;
        // CreateFixture clones the shape, so this local one may go at the end of the pass.
        fixture.shape = &shape.Get();
        fixture.isSensor = p.trigger;
        world.CreateBody(&def)->CreateFixture(&fixture);
    }
    const std::vector<Vec2> path = BallPath();
    b2BodyDef ballDef;
    ballDef.type = b2_dynamicBody;  // a kinematic sensor gets no contacts with static bodies
    b2Body* ball = world.CreateBody(&ballDef);
    b2CircleShape circle;
    circle.m_radius = kBallRadius;
    b2FixtureDef sensor;
    sensor.shape = &circle;
    // A sensor reports its contacts but is not pushed by them; with zero gravity as well, only
    // SetTransform moves the ball.
    sensor.isSensor = true;
    ball->CreateFixture(&sensor);
    size_t step = 0;
    for (auto _ : state) {
        const Vec2 at = path[step++ % kPathSteps];
        ball->SetTransform(b2Vec2(at.x, at.y), 0);
        world.Step(1 / 60.0f, 8, 3);
    }
    state.counters["changes/step"] = static_cast<double>(listener.changes) / step;
}
BENCHMARK(BM_Box2dWorldStep);

// The callback object for b2DynamicTree::Query. It borrows everything it points to, and ballAt has
// to be set before each query, as the exact test reads it.
struct OverlapQuery {
    const b2DynamicTree* tree;
    const std::vector<ColliderShape>* shapes;
    const std::vector<b2Transform>* transforms;
    const b2Shape* ball;
    b2Transform ballAt;
    size_t overlaps = 0;

    bool QueryCallback(int32 proxy) {
        const auto index = reinterpret_cast<uintptr_t>(tree->GetUserData(proxy));
        // The tree matches only bounding boxes, which it also enlarges by a margin, so a proxy
        // handed in here may still miss the ball. The exact shape test adds 1 or 0. Child index 0
        // suffices, as circles and polygons have a single child.
        overlaps +=
            b2TestOverlap(ball, 0, &(*shapes)[index].Get(), 0, ballAt, (*transforms)[index]);
        // Returning false would end the query at this proxy and lose the remaining overlaps.
        return true;
    }
};

void BM_Box2dTreeQuery(benchmark::State& state) {
    b2DynamicTree tree;
    std::vector<ColliderShape> shapes;
    std::vector<b2Transform> transforms;
    for (const Placed& p : Field()) {
        shapes.emplace_back().Build(p.shape, p.pose.scale);
        transforms.push_back(ToTransform(p.pose));
        b2AABB box;
        shapes.back().Get().ComputeAABB(&box, transforms.back(), 0);
        // The proxy carries the shape's index, not its address, because shapes may move its
        // elements as it grows. The same index finds the transform, so both vectors must be filled
        // in step.
        tree.CreateProxy(box, reinterpret_cast<void*>(shapes.size() - 1));
    }
    const std::vector<Vec2> path = BallPath();
    b2CircleShape circle;
    circle.m_radius = kBallRadius;
    OverlapQuery query{&tree, &shapes, &transforms, &circle, {}};
    size_t step = 0;
    for (auto _ : state) {
        const Vec2 at = path[step++ % kPathSteps];
        query.ballAt = ToTransform({at, 0, {1, 1}});
        b2AABB reach;
        circle.ComputeAABB(&reach, query.ballAt, 0);
        tree.Query(&query, reach);
        benchmark::DoNotOptimize(query.overlaps);
    }
    // Counts overlaps that stand at each step, so a collider the ball stays in for ten steps adds
    // ten here but only two to the world step's changes.
    state.counters["overlaps/step"] = static_cast<double>(query.overlaps) / step;
}
BENCHMARK(BM_Box2dTreeQuery);

}  // namespace
}  // namespace deflect

BENCHMARK_MAIN();
