/*
 * Maps a type name and a function name to a handler and calls it for animation events. Registrars
 * fill the table through Register; Dispatch then asks Find for the handler of each active
 * behaviour, and Find falls back along the type's bases.
 */
#include "engine/animation/animation_event_registry.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

std::map<std::pair<std::string, std::string>, AnimationEventRegistry::Handler>&
AnimationEventRegistry::Table() {
    // Built on first use, so registrars that run during static initialisation in other source
    // files find it ready.
    static std::map<std::pair<std::string, std::string>, Handler> table;
    return table;
}

void AnimationEventRegistry::Register(const std::string& typeName, const std::string& function,
                                      Handler handler) {
    Table()[{typeName, function}] = std::move(handler);
}

const AnimationEventRegistry::Handler* AnimationEventRegistry::Find(const std::string& typeName,
                                                                    const std::string& function) {
    auto& table = Table();
    std::string t = typeName;
    // The nearest type wins, and the guard ends the walk should the base names form a loop.
    for (int guard = 0; !t.empty() && guard < 64; ++guard) {
        auto it = table.find({t, function});
        if (it != table.end()) return &it->second;
        const TypeInfo* info = TypeRegistry::Get().Find(t);
        if (!info || info->base == t) break;
        t = info->base;
    }
    return nullptr;
}

int AnimationEventRegistry::Dispatch(GameObject& object, const AnimationEvent& event) {
    // Handlers may add components: call the ones present when the event fired.
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : object.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
    int called = 0;
    for (auto& ref : targets) {
        Behaviour* b = ref.get();
        // A handler called earlier in this loop may have destroyed or disabled this behaviour.
        if (!b || !b->isActiveAndEnabled()) continue;
        if (const Handler* h = Find(b->typeName(), event.functionName)) {
            (*h)(*b, event);
            ++called;
        }
    }
    return called;
}

}  // namespace engine
