// Each run's services belong to its engine: runs side by side, ended in any order, never reach
// each other's, and nothing of a run that ended is left for the runs after it.

#include "platform/engine/run_context.h"

#include <memory>

#include <gtest/gtest.h>

#include "game/services/gpgs_binder.h"
#include "platform/emulated/emulated_ads.h"
#include "platform/emulated/emulated_review.h"
#include "platform/engine/engine.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

void ExpectOwnServices(testing::TestWorld& world) {
    const RunContext& run = world.engine().run();
    EXPECT_EQ(run.gameServices, &world.services().gameServices());
    EXPECT_EQ(run.ads, static_cast<AdsSdk*>(&world.services().ads()));
    EXPECT_EQ(run.review, static_cast<ReviewService*>(&world.services().review()));
    EXPECT_EQ(run.telemetry, &world.services().telemetry());
}

TEST(RunContext, RunsThatEndOutOfOrderLeaveNoServiceBehind) {
    auto first = std::make_unique<testing::TestWorld>();
    auto second = std::make_unique<testing::TestWorld>();
    ExpectOwnServices(*first);
    ExpectOwnServices(*second);
    first.reset();
    ExpectOwnServices(*second);
    second.reset();

    // A run without services, made after both: it finds none, rather than the first run's.
    testing::TempFolder folder;
    SqliteSettingsStore settings(folder.path());
    Engine engine(Engine::Options{folder.path(), 1, Config{}, folder.path()}, settings);
    EXPECT_EQ(engine.run().gameServices, nullptr);
    EXPECT_EQ(engine.run().ads, nullptr);
    EXPECT_EQ(engine.run().review, nullptr);
    EXPECT_EQ(engine.run().telemetry, nullptr);
    EXPECT_TRUE(engine.run().dumpSections.empty());
    EXPECT_FALSE(GPGSBinder::Of(engine).CurrentUser().authenticated);
}

}  // namespace
}  // namespace deflect
