/*
 * Folds layer names into one bit mask: layers 3 and 5 give 8 | 32 = 40.
 */
#include "common/spine/layer_mask_database.h"

#include "engine/core/layers.h"

int32_t LayerMaskDatabase::Mask(std::initializer_list<std::string> names) {
    uint32_t mask = 0;
    for (auto& n : names)
        mask |= 1u << (static_cast<uint32_t>(engine::Layers::NameToLayer(n)) & 31u);
    return static_cast<int32_t>(mask);
}
