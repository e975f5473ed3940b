// Uniform Catmull-Rom smoothing through a list of points, shared by the
// connecting line and the curved tween paths.
#pragma once
#include <vector>

#include "engine/Math.h"

namespace engine {

// Writes (m + 2) * samplesPerPoint samples for m >= 2 points into out; the
// start point itself is not a sample and the last sample is the last point.
// End tangents mirror the first and last segment, or wrap for a closed list.
void CatmullRom(const std::vector<Vec3>& points, int samplesPerPoint, std::vector<Vec3>& out);

// The point at t in [0, 1] along the same spline.
Vec3 CatmullRomAt(const std::vector<Vec3>& points, float t);

}  // namespace engine
