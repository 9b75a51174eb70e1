#include "ai/older/path_test.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(PathTest);

void PathTest::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_targetPosition", _targetPosition);
}

void PathTest::Update() {
    if (auto* target = _targetPosition.get())
        engine::NavMesh::CalculatePath(transform()->position(), target->transform()->position(),
                                       engine::NavMesh::kAllAreas, _path);
}
