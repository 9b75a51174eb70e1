/*
 * Registers the layout override component and hands its ignore flag and six size values to the
 * archive under fixed names, after the inherited state.
 */
#include "engine/ui/layout_element.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(LayoutElement);

void LayoutElement::Serialize(Archive& a) {
    Super::Serialize(a);
    a("ignoreLayout", ignoreLayout);
    a("minWidth", minWidth);
    a("minHeight", minHeight);
    a("preferredWidth", preferredWidth);
    a("preferredHeight", preferredHeight);
    a("flexibleWidth", flexibleWidth);
    a("flexibleHeight", flexibleHeight);
}

}  // namespace engine::ui
