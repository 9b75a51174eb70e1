/*
 * Advances a material's texture offset by speed times frame time. The running offset lives in the
 * material, not here: each frame reads it, adds to it and writes it back, leaving the scale
 * untouched.
 */
#include "common/animation/uv_scroll.h"

#include "engine/core/time.h"
#include "engine/core/type_registry.h"

namespace Orvak::Common::Utility {

ENGINE_REGISTER_TYPE(UVScroll);

void UVScroll::Update() {
    if (!myRenderer) return;
    engine::Material* m = myRenderer->material();
    if (!m) return;
    // Scale in xy, offset in zw; an unset transform is the identity.
    glm::vec4 st = m->HasProperty("_MainTex_ST") ? m->GetVector("_MainTex_ST") : glm::vec4(1, 1, 0, 0);
    // A speed of 0.5 over 0.02 s adds 0.01.
    st.z += scrollSpeed.x * engine::Time::deltaTime();
    st.w += scrollSpeed.y * engine::Time::deltaTime();
    m->SetVector("_MainTex_ST", st);
}

void UVScroll::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("scrollSpeed", scrollSpeed);
    a("myRenderer", myRenderer);
}

}  // namespace Orvak::Common::Utility
