/*
 * Turns the first Play into a lasting failure: it sets the flag that errorReported returns and
 * logs the clip, and later calls do nothing.
 */
#include "engine/platform/video_player.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(VideoPlayer);

void VideoPlayer::Serialize(Archive& a) {
    Super::Serialize(a);
    a("clip", clip);
}

void VideoPlayer::Play() {
    if (_warned) return;
    _warned = true;
    // A component without a game object is logged under its own name.
    Log::Info("VideoPlayer (local stand-in): \"{}\" on \"{}\" cannot play, this build decodes no video",
                 clip, gameObject() ? gameObject()->name() : name());
}

void VideoPlayer::Stop() {}

}  // namespace engine
