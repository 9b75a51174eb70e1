#pragma once
// A section of the inventory screen: a header and the content its cells go into, shown or hidden
// together.
#include "engine/core/archive.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

struct InventorySection {
    engine::Ref<engine::ui::RectTransform> header;
    engine::Ref<engine::ui::RectTransform> content;
    bool active = true;

    void SetActive(bool newActive);
    void Serialize(engine::Archive& a);
};
