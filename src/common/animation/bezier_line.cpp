/*
 * Rebuilds a curve between two transforms every frame and hands its points to a line component.
 * Update derives four control points, samples them at even steps of t and passes the list on; if
 * either end is missing, the last points stay as they are.
 */
#include "common/animation/bezier_line.h"

#include <cmath>

#include "engine/animation/line_points_target.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(BezierLine);

namespace {
glm::vec3 DeCasteljau(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                      float t) {
    // Three rounds of blending reduce four points to one; t = 0 gives p0 and t = 1 gives p3.
    glm::vec3 a = glm::mix(p0, p1, t), b = glm::mix(p1, p2, t), c = glm::mix(p2, p3, t);
    glm::vec3 d = glm::mix(a, b, t), e = glm::mix(b, c, t);
    return glm::mix(d, e, t);
}
}  // namespace

void BezierLine::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_lineRenderer", _lineRenderer);
    a("_resolution", _resolution);
    a("_sourceA", _sourceA);
    a("_sourceB", _sourceB);
    a("_handleDistanceA", _handleDistanceA);
    a("_handleDistanceB", _handleDistanceB);
}

void BezierLine::Update() {
    engine::Transform* a = _sourceA.get();
    engine::Transform* b = _sourceB.get();
    if (!a || !b) return;
    glm::vec3 p0 = a->position();
    glm::vec3 p1 = p0 + a->forward() * _handleDistanceA;
    glm::vec3 p3 = b->position();
    glm::vec3 p2 = p3 + b->forward() * _handleDistanceB;

    float step = _resolution;
    // Written as a negation so that NaN is caught as well as zero and negative values.
    if (!(step > 0.0f)) {
        // The point loop would never end: draw the straight chord instead.
        if (!_warned)
            engine::Log::Error("BezierLine on \"{}\": _resolution {} is not above 0; drawing a straight line",
                               gameObject()->name(), _resolution);
        _warned = true;
        step = 1.0f;
    } else if (step < kMinResolution) {
        step = kMinResolution;
    }
    _points.clear();
    for (int i = 0;; ++i) {
        // Multiplying the index avoids the rounding error that repeated adding would build up.
        float t = static_cast<float>(i) * step;
        if (t > 1.0f) break;
        _points.push_back(DeCasteljau(p0, p1, p2, p3, t));
    }
    // Steps need not land on 1: 0.3 samples 0, 0.3, 0.6 and 0.9, and this point closes the gap to
    // the end.
    _points.push_back(p3);

    engine::Component* c = _lineRenderer.get();
    auto* target = dynamic_cast<engine::ILinePointsTarget*>(c);
    if (!target && c)  // the field may name the line's object rather than its line component
        for (auto& other : c->gameObject()->components())
            if ((target = dynamic_cast<engine::ILinePointsTarget*>(other.get()))) break;
    if (target) target->SetLinePoints(_points);
}
