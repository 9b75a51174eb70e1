/*
 * Morphs a mesh on the CPU by blending its vertices towards scaled and offset targets. A changed
 * weight triggers Rebuild, which starts from the rest shape kept in base_, adds the weighted
 * shapes and puts the result into the mesh filter. The rest mesh itself is not modified, so other
 * objects can go on sharing it.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh_filter.h"

namespace engine {

ENGINE_REGISTER_TYPE(SkinnedMeshRenderer);

void SkinnedMeshRenderer::BlendShape::Serialize(Archive& a) {
    a("name", name);
    a("scale", scale);
    a("offset", offset);
}

void SkinnedMeshRenderer::Serialize(Archive& a) {
    Super::Serialize(a);
    a("blendShapes", blendShapes);
    // Loading replaces the shapes, so old weights no longer match them and start again at 0.
    if (a.reading()) weights_.assign(blendShapes.size(), 0.0f);
}

bool SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) {
        if (!warned_)
            Log::Error("SkinnedMeshRenderer on \"{}\": no blend shape {} ({} shapes)",
                       gameObject() ? gameObject()->name() : name(), index, blendShapeCount());
        warned_ = true;
        return false;
    }
    // blendShapes is public and may have changed size since loading, while Rebuild reads one
    // weight per shape.
    weights_.resize(blendShapes.size(), 0.0f);
    weight = std::clamp(weight, 0.0f, 100.0f);
    // An unchanged weight skips the rebuild, so setting 0 on an unmorphed mesh makes no copy.
    if (weights_[static_cast<size_t>(index)] == weight) return true;
    weights_[static_cast<size_t>(index)] = weight;
    Rebuild();
    return true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= static_cast<int>(weights_.size())) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::Rebuild() {
    auto* f = filter();
    if (!f) return;
    // The filter's mesh is the rest shape until the first morph replaces it with the copy.
    if (!morphed_ || f->mesh() != morphed_) {
        base_ = f->mesh();
        morphed_.reset();
    }
    if (!base_) return;
    if (!morphed_) {
        // A mesh of its own (a copy would share the rest shape's id, and so its GPU buffers).
        morphed_ = std::make_shared<Mesh>();
        morphed_->name = base_->name + " (morphed)";
        morphed_->normals = base_->normals;
        morphed_->uv = base_->uv;
        morphed_->uv2 = base_->uv2;
        morphed_->indices = base_->indices;
    }
    // Restarting from the rest positions keeps earlier morphs from accumulating.
    morphed_->vertices = base_->vertices;
    for (size_t s = 0; s < blendShapes.size(); ++s) {
        const float w = weights_[s] / 100.0f;
        if (w == 0.0f) continue;
        const auto& shape = blendShapes[s];
        for (size_t i = 0; i < morphed_->vertices.size(); ++i) {
            const glm::vec3 rest = base_->vertices[i];
            // For y 0.5 with scale 0.05, offset -0.45 and weight 50, the target is -0.425, the
            // difference -0.925, and half of it moves the vertex to 0.0375.
            morphed_->vertices[i] += (rest * shape.scale + shape.offset - rest) * w;
        }
    }
    morphed_->RecalculateBounds();
    morphed_->MarkChanged();
    f->setMesh(morphed_);
}

}  // namespace engine
