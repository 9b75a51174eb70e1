/*
 * Records where an object has been as a list of timed points and hands them on as a strip of
 * varying width and colour. LateUpdate expires old points and adds new ones at the end of the
 * list. GetBounds and BuildGeometry then read that same list.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/render/billboard_strip.h"

namespace engine {

ENGINE_REGISTER_TYPE(TrailRenderer);

void TrailRenderer::LateUpdate() {
    double now = Time::timeAsDouble();
    std::erase_if(points_, [&](const Point& p) { return now - p.born > static_cast<double>(time); });
    if (!emitting) return;
    glm::vec3 pos = transform()->position();
    // While the object rests, its newest point is held at no more than half its lifetime: with
    // time 1 and a birth at 10.0, at 10.8 the birth moves to 10.3. The trail thus keeps a head to
    // grow from.
    if (points_.empty() || glm::distance(points_.back().position, pos) >= minVertexDistance)
        points_.push_back({pos, now});
    else
        points_.back().born = std::max(points_.back().born, now - static_cast<double>(time) * 0.5);
}

void TrailRenderer::GetBounds(glm::vec3& min, glm::vec3& max) const {
    if (points_.empty()) return Renderer::GetBounds(min, max);
    min = max = points_.front().position;
    for (auto& p : points_) {
        min = glm::min(min, p.position);
        max = glm::max(max, p.position);
    }
    // The strip reaches half its width to either side of its points: widths 0.1 and 0.0 widen the
    // box by 0.05.
    float w = std::max(startWidth, endWidth) * 0.5f;
    min -= glm::vec3(w);
    max += glm::vec3(w);
}

void TrailRenderer::BuildGeometry(const glm::vec3& cam, std::vector<ColoredVertex>& out) const {
    // A strip needs two points, and age is divided by time below.
    if (points_.size() < 2 || time <= 0.0f) return;
    double now = Time::timeAsDouble();
    std::vector<StripPoint> strip;
    // Newest point first: the head of the trail has the start width and colour.
    for (size_t i = points_.size(); i-- > 0;) {
        float age =
            std::clamp(static_cast<float>((now - points_[i].born) / static_cast<double>(time)), 0.0f, 1.0f);
        strip.push_back({points_[i].position, glm::mix(startWidth, endWidth, age),
                         glm::mix(startColor, endColor, age), age});
    }
    BuildBillboardStrip(strip, cam, out);
}

void TrailRenderer::Serialize(Archive& a) {
    Super::Serialize(a);
    a("time", time);
    a("minVertexDistance", minVertexDistance);
    a("startWidth", startWidth);
    a("endWidth", endWidth);
    a("startColor", startColor);
    a("endColor", endColor);
    a("emitting", emitting);
}

}  // namespace engine
