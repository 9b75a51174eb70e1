/*
 * Picks the settings in force: a profile set through SetActive, else the first one in the current
 * engine's assets, else a built-in fallback. Chosen and Fallback are static state shared by these
 * calls and put back by the registered reset.
 */
#include "engine/render/post_process_profile.h"

#include "engine/core/archive.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {
Ref<PostProcessProfile>& Chosen() {
    static Ref<PostProcessProfile> r;
    return r;
}
PostProcessProfile& Fallback() {
    static PostProcessProfile fallback;
    return fallback;
}
const StaticResetRegistrar g_reset("PostProcessProfile", [] {
    Chosen() = nullptr;
    // The fallback is handed out as a mutable pointer, so changes made through it last until its
    // defaults are written again here.
    auto& f = Fallback();
    f.bloom = true;
    f.bloomIntensity = 0.8f;
    f.bloomThreshold = 0.8f;
    f.brightness = 0.0f;
});
}  // namespace

ENGINE_REGISTER_TYPE(PostProcessProfile);

PostProcessProfile* PostProcessProfile::active() {
    if (auto* p = Chosen().get()) return p;
    if (Engine::HasCurrent()) {
        auto all = Engine::Current().assets().FindAll<PostProcessProfile>();
        if (!all.empty()) return all.front();
    }
    return &Fallback();
}

void PostProcessProfile::SetActive(PostProcessProfile* profile) {
    // Passing null drops the choice and returns active() to its search.
    Chosen() = profile;
}

void PostProcessProfile::Serialize(Archive& a) {
    a("bloom", bloom);
    a("bloomIntensity", bloomIntensity);
    a("bloomThreshold", bloomThreshold);
    a("brightness", brightness);
}

}  // namespace engine
