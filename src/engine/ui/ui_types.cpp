/*
 * Enters the UI component types and two font types in the type registry through the side effects
 * of static initialisation. No function here does the work: each macro line takes effect by itself
 * once the linker keeps this object file. The empty RegisterUiTypes exists to be referenced from
 * elsewhere, which is what makes the linker keep it.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/type_registry.h"
#include "engine/text/font_asset.h"
#include "engine/text/font_material.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(RectTransform);
ENGINE_REGISTER_TYPE(UiBehaviour);
ENGINE_REGISTER_TYPE(Canvas);
ENGINE_REGISTER_TYPE(CanvasScaler);
ENGINE_REGISTER_TYPE(CanvasGroup);
ENGINE_REGISTER_TYPE(Graphic);
ENGINE_REGISTER_TYPE(Image);
ENGINE_REGISTER_TYPE(RawImage);
ENGINE_REGISTER_TYPE(Text);
ENGINE_REGISTER_TYPE(Selectable);
ENGINE_REGISTER_TYPE(Button);
ENGINE_REGISTER_TYPE(Toggle);
ENGINE_REGISTER_TYPE(ToggleGroup);
ENGINE_REGISTER_TYPE(Slider);
ENGINE_REGISTER_TYPE(InputField);
ENGINE_REGISTER_TYPE(Mask);
ENGINE_REGISTER_TYPE(ScrollRect);
ENGINE_REGISTER_TYPE(LayoutElement);
ENGINE_REGISTER_TYPE(LayoutGroup);
// The shared base of the layout groups has its own entry beside the types derived from it, so a
// new base class gets a line here too.
ENGINE_REGISTER_TYPE(HorizontalOrVerticalLayoutGroup);
ENGINE_REGISTER_TYPE(HorizontalLayoutGroup);
ENGINE_REGISTER_TYPE(VerticalLayoutGroup);
ENGINE_REGISTER_TYPE(GridLayoutGroup);
ENGINE_REGISTER_TYPE(ContentSizeFitter);

void RegisterUiTypes() {
    // The registrations above run when this file is linked; calling this makes sure it is.
}

}  // namespace engine::ui

namespace engine::text {
// The macro is given an unqualified name, so these two stand in a block of their own inside
// engine::text, the namespace of the font types.
ENGINE_REGISTER_TYPE(FontAsset);
ENGINE_REGISTER_TYPE(FontMaterial);
}  // namespace engine::text
