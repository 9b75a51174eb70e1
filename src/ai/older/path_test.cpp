/*
 * Recomputes a navigation path to the target every frame and keeps it for readers of the accessor.
 * Drawing is a separate step that reads the stored path and runs only while debug lines are
 * enabled.
 */
#include "ai/older/path_test.h"

#include <cmath>

#include "engine/core/object_queries.h"
#include "engine/core/type_registry.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/render/debug_lines.h"

ENGINE_REGISTER_TYPE(PathTest);

void PathTest::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_targetPosition", _targetPosition);
}

// Without a target the last path is kept, and it is still drawn, starting from the current
// position.
void PathTest::Update() {
    if (auto* target = _targetPosition.get())
        engine::NavMesh::CalculatePath(transform()->position(), target->transform()->position(),
                                       engine::NavMesh::kAllAreas, _path);
    if (engine::DebugLines::enabled()) Draw();
}

// The path's segments, green into even corners and red into odd ones, and a white mark on every
// corner standing at a navigation link's start.
void PathTest::Draw() const {
    const auto& corners = _path.corners();
    // The first segment runs from the object itself to corner 0 and is green.
    glm::vec3 from = transform()->position();
    for (size_t i = 0; i < corners.size(); ++i) {
        engine::DebugLines::Line(from, corners[i],
                                 i % 2 == 0 ? engine::DebugLines::kGreen : engine::DebugLines::kRed);
        from = corners[i];
    }
    for (auto* link : engine::FindObjectsOfType<engine::OffMeshLink>()) {
        const glm::vec3 start = link->startPosition();
        // Height gets a wider tolerance than the horizontal distance. A corner 0.05 away sideways
        // and 0.3 higher is marked, one 0.2 away sideways is not.
        for (const auto& c : corners)
            if (std::hypot(c.x - start.x, c.z - start.z) <= 0.1f && std::abs(c.y - start.y) <= 0.5f)
                engine::DebugLines::Ray(c, {0.0f, 1.0f, 0.0f}, engine::DebugLines::kWhite);
    }
}
