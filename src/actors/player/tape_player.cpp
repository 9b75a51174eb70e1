/*
 * Plays one story-clue tape at a time through a loop instance shared by the whole program.
 * PlayTape cancels the running tape before it starts the next, and CancelTape stops the loop and
 * plays the cancel sound. The instance and its flag live in file statics, which the registered
 * reset hook puts back to their empty state through Reset.
 */
#include "actors/player/tape_player.h"

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "systems/audio/fmod_event_manager.h"
#include "world/interactables/story_clue_data_object.h"
#include "world/interactables/story_clue_database.h"

namespace {
engine::AudioEventInstance g_instance;
bool g_active = false;
const engine::StaticResetRegistrar g_reset("TapePlayer", [] { TapePlayer::Reset(); });
}  // namespace

void TapePlayer::Reset() {
    g_instance = engine::AudioEventInstance();
    g_active = false;
}

bool TapePlayer::tapeSoundActive() {
    return g_active;
}

engine::AudioEventInstance TapePlayer::tapeSoundInstance() {
    return g_instance;
}

void TapePlayer::PlayTape(StoryClueDataObject* data) {
    // Runs before the null check, so PlayTape(nullptr) just stops the current tape.
    CancelTape();
    if (!data) return;
    if (data->sound.empty())
        engine::Log::Warning("TapePlayer: {}: sound: empty; the tape is silent", data->path());
    g_instance = FMODEventManager::StartLoop(data->sound);
    g_active = true;
}

void TapePlayer::CancelTape() {
    // A tape that has already stopped returns here, before the cancel sound.
    if (!g_instance.isValid() || g_instance.playbackState() == engine::AudioPlaybackState::Stopped) return;
    if (!g_active) return;
    FMODEventManager::StopLoop(g_instance);
    if (auto* db = StoryClueDatabase::instance()) FMODEventManager::PlayOneShot(db->cancelTapeSFXString);
    g_active = false;
}
