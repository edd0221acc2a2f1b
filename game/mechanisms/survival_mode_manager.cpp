/*
 * PullFragment draws a pool index, works out the next free slot and moves that fragment there,
 * then records both for the next call. Fragments are moved, not created, so placing one again
 * takes it away from its earlier slot.
 */
#include "game/mechanisms/survival_mode_manager.h"

#include <random>

#include "game/ball/player.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/log/trace.h"

namespace deflect {

Vec3 FragmentSlot(float widthOfEachFragment, int32_t n) {
    // With a width of 100, slots 0, 1 and 2 lie at x -160, -60 and 40.
    return {widthOfEachFragment * static_cast<float>(n) - 160, -40, 0};
}

void SurvivalModeManager::VisitFields(FieldVisitor& visitor) {
    visitor.Setting("playerReference", playerReference);
    visitor.Setting("playerScriptReference", playerScriptReference);
    visitor.Setting("widthOfEachFragment", widthOfEachFragment);
    visitor.Setting("mapFragments", mapFragments);
    visitor.State("alreadyProcessed", alreadyProcessed);
    visitor.State("mapFragmentCount", mapFragmentCount);
    visitor.State("currentMapFragmentNumber", currentMapFragmentNumber);
}

void SurvivalModeManager::OnFirstFrame() {
    alreadyProcessed = false;
    mapFragmentCount = 0;
    // -1 means nothing has been laid, so the first draw may pick from the whole pool.
    currentMapFragmentNumber = -1;
}

Vec3 SurvivalModeManager::CalculatePointOfNextFragment() const {
    return FragmentSlot(widthOfEachFragment, mapFragmentCount);
}

int32_t SurvivalModeManager::DrawNextFragment() {
    const auto poolSize = static_cast<int32_t>(mapFragments.size());
    if (poolSize == 0) {
        Log::Write("SurvivalModeManager: the map fragment pool is empty; no fragment placed");
        return -1;
    }
    if (poolSize == 1) {
        // Only a repeat is possible; drawing until it differs would never end.
        Log::Write("SurvivalModeManager: only one map fragment in the pool; placing it again");
        return 0;
    }
    // Uniform over the pool without the fragment laid last.
    const bool excludeOne = currentMapFragmentNumber >= 0 && currentMapFragmentNumber < poolSize;
    // The range is one shorter when a fragment is excluded, and the shift below skips over it:
    // with four fragments and 1 laid last, draws 0, 1 and 2 become 0, 2 and 3, all equally likely.
    std::uniform_int_distribution<int32_t> draw(0, poolSize - (excludeOne ? 2 : 1));
    int32_t index = draw(engine().random());
    if (excludeOne && index >= currentMapFragmentNumber) ++index;
    return index;
}

void SurvivalModeManager::PullFragment() {
    const int32_t index = DrawNextFragment();
    // An empty pool leaves the slot count and the last index as they were.
    if (index < 0) return;
    const Vec3 slot = CalculatePointOfNextFragment();
    if (const ObjectRef& fragment = mapFragments[static_cast<size_t>(index)]) {
        fragment->SetPosition(slot);
        Trace::Emit("fragment-placed", {{"fragment", fragment->Name()},
                                        {"slot", mapFragmentCount},
                                        {"position", {slot.x, slot.y, slot.z}}});
    }
    ++mapFragmentCount;
    currentMapFragmentNumber = index;
}

}  // namespace deflect
