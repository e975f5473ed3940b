/*
 * Evaluates a smooth curve that passes through the given points. Both public functions first
 * invent a control point beyond each end, then let Sample pick the segment for t and blend its
 * four neighbours. Segments take equal shares of t whatever their length.
 */
#include "engine/Spline.h"

#include <cmath>

namespace engine {
namespace {

Vec3 Segment(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return ((-a + b * 3 - c * 3 + d) * u3 + (a * 2 - b * 5 + c * 4 - d) * u2 + (-a + c) * u + b * 2) * 0.5f;
}

// Control point before the first and after the last point.
void EndControls(const std::vector<Vec3>& p, Vec3& before, Vec3& after) {
    const size_t m = p.size();
    // A closed list repeats its first point at the end, so the neighbours lie one further in.
    if (p.front() == p.back()) {
        before = p[m - 2];
        after = p[1];
    } else {
        before = p[0] + (p[0] - p[1]);
        after = p[m - 1] + (p[m - 1] - p[m - 2]);
    }
}

Vec3 Sample(const std::vector<Vec3>& p, const Vec3& before, const Vec3& after, float t) {
    const int sections = static_cast<int>(p.size()) - 1;
    // With three points, t = 0.75 gives segment 1 and u = 0.5. At t = 1 the floor is one segment
    // too far; the cap turns that into u = 1 on the last.
    const int s = std::min(static_cast<int>(std::floor(t * sections)), sections - 1);
    const float u = t * sections - s;
    auto control = [&](int i) -> const Vec3& {  // index into [before, p..., after]
        if (i == 0) return before;
        if (i == sections + 2) return after;
        return p[i - 1];
    };
    return Segment(control(s), control(s + 1), control(s + 2), control(s + 3), u);
}

}  // namespace

void CatmullRom(const std::vector<Vec3>& points, int samplesPerPoint, std::vector<Vec3>& out) {
    out.clear();
    if (points.size() < 2) return;
    Vec3 before, after;
    EndControls(points, before, after);
    const int total = static_cast<int>(points.size() + 2) * samplesPerPoint;
    out.reserve(total);
    for (int i = 1; i <= total; ++i)
        out.push_back(Sample(points, before, after, static_cast<float>(i) / static_cast<float>(total)));
}

Vec3 CatmullRomAt(const std::vector<Vec3>& points, float t) {
    if (points.empty()) return {};
    if (points.size() == 1) return points[0];
    Vec3 before, after;
    EndControls(points, before, after);
    return Sample(points, before, after, Clamp01(t));
}

}  // namespace engine
