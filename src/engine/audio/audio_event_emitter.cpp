/*
 * Registers the component type and passes its event path to the archive after the base data.
 */
#include "engine/audio/audio_event_emitter.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(AudioEventEmitter);

void AudioEventEmitter::Serialize(Archive& a) {
    Super::Serialize(a);
    a("event", event_);
}

}  // namespace engine
