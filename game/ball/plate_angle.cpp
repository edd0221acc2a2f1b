#include "game/ball/plate_angle.h"

namespace deflect {

float PlateAngle(Vec3 drag) {
    // atan2(0, -0) is 180 degrees; a drag that never moved should lay the plate unturned.
    if (drag.x == 0 && drag.y == 0) return 0;
    // The drag turned by +90 degrees, (-dy, dx), is the plate's long side.
    return std::atan2(drag.x, -drag.y) * kDegreesPerRadian;
}

Vec3 PlatePlace(Vec3 ballCentre, Vec3 drag) {
    return ballCentre + Normalized(drag) * kPlateDistanceFromBall;
}

}  // namespace deflect
