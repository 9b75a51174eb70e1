/*
 * Runs audio event instances: it creates them from the loaded banks, starts and stops their voices
 * in the back end, and recomputes gain and pitch on each update until they end. Handles carry an
 * id, which the current engine looks up in its instance map. StartInstance picks the sounds and
 * random factors, ApplyVoices turns them into voices, and Update moves fades on, refreshes the
 * voices and erases released instances that have stopped. Starts, stops, releases and changes of
 * parameters, event volumes and VCAs are also reported to the back end as records.
 */
#include "engine/audio/audio_engine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// The engine that handles resolve against. The constructor sets it and the destructor puts back
// the one before, so nested engines must go in reverse order of creation.
AudioEngine* g_current = nullptr;
// Process-wide, so a handle from an engine that is gone never names an instance of a new one.
uint64_t g_nextInstance = 1;

// Multiplies the curves that match the wanted target, so gain curves giving 0.5 and 0.8 yield 0.4,
// and no match yields 1. Modulations with no resolved parameter (index below 0) are skipped. The
// params must be in the order of the event's parameter descriptions.
float Modulate(const std::vector<AudioModulation>& mods, const std::vector<float>& params, bool pitch) {
    float v = 1.0f;
    for (auto& m : mods)
        if (m.pitch == pitch && m.parameterIndex >= 0)
            v *= m.curve.Evaluate(params[static_cast<size_t>(m.parameterIndex)]);
    return v;
}
}  // namespace

const char* AudioRecordKindName(AudioRecord::Kind kind) {
    switch (kind) {
        case AudioRecord::Kind::OneShot:
            return "oneshot";
        case AudioRecord::Kind::Start:
            return "start";
        case AudioRecord::Kind::Stop:
            return "stop";
        case AudioRecord::Kind::StopFadeOut:
            return "stop-fadeout";
        case AudioRecord::Kind::Release:
            return "release";
        case AudioRecord::Kind::SetParameter:
            return "parameter";
        case AudioRecord::Kind::SetVolume:
            return "volume";
        case AudioRecord::Kind::SetVca:
            return "vca";
    }
    return "?";
}

// The back end must not be null, since the banks take a reference to it here. The banks also keep
// a reference to the mixer, so backend_ and mixer_ must stay declared before banks_.
AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend, std::filesystem::path dataDir, uint32_t seed)
    : backend_(std::move(backend)), banks_(*backend_, std::move(dataDir), mixer_), random_(seed) {
    previous_ = g_current;
    g_current = this;
}

AudioEngine::~AudioEngine() {
    // Voices belong to the back end and are stopped through it, so this has to happen while it
    // still exists.
    for (auto& [id, inst] : instances_)
        StopVoices(*inst);
    instances_.clear();
    g_current = previous_;
}

AudioEngine* AudioEngine::Current() {
    return g_current;
}

std::unique_ptr<AudioEngine> AudioEngine::Create(const EngineConfig& config) {
    std::unique_ptr<AudioBackend> backend;
    if (!config.headless) {
        auto al = OpenALAudioBackend::Create();
        if (al)
            backend = std::move(*al);
        else
            Log::Warning("audio: {}; sound is off (null back end)", al.error());
    }
    // Covers both a headless run and a failed OpenAL start, so the engine gets a back end either
    // way.
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    auto engine = std::make_unique<AudioEngine>(std::move(backend), config.dataDir, config.seed);
    // Bank errors are logged and do not prevent the engine from being returned.
    if (auto s = engine->LoadBanks(); !s) Log::Error("audio banks:\n{}", s.error());
    return engine;
}

NullAudioBackend* AudioEngine::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

Status AudioEngine::LoadBanks() {
    return banks_.LoadAll();
}

Status AudioEngine::LoadBank(const Json& bank, const std::string& origin) {
    return banks_.Load(bank, origin);
}

bool AudioEngine::HasEvent(const std::string& path) const {
    return banks_.Find(path) != nullptr;
}

const AudioEventDescription* AudioEngine::FindEvent(const std::string& path) const {
    return banks_.Find(path);
}

std::vector<std::string> AudioEngine::EventPaths() const {
    return banks_.EventPaths();
}

AudioEventInstance AudioEngine::CreateInstance(const std::string& path) {
    AudioEventDescription* desc = banks_.Find(path);
    if (!desc) {
        // The insert succeeds only the first time a path is seen, which limits the warning to one
        // per path. VCA warnings share the same set.
        if (warned_.insert(path).second) Log::Warning("audio: no event \"{}\" in the banks", path);
        return {};
    }
    auto inst = std::make_unique<Instance>();
    // Ids start at 1, so the 0 of a default handle matches no instance.
    inst->id = g_nextInstance++;
    inst->desc = desc;
    // Values are kept in the order of the descriptions, so an index from FindParameter fits both
    // lists.
    for (auto& p : desc->parameters)
        inst->parameters.push_back(p.defaultValue);
    uint64_t id = inst->id;
    instances_.emplace(id, std::move(inst));
    return AudioEventInstance(id);
}

void AudioEngine::PlayOneShot(const std::string& path, const glm::vec3& position) {
    auto handle = CreateInstance(path);
    Instance* inst = Find(handle.id());
    if (!inst) return;
    // The position must be set before the start, because the first gains and the record already
    // use it.
    inst->position = position;
    StartInstance(*inst, AudioRecord::Kind::OneShot);
    // Marks the instance for removal by Update once it has stopped. The flag is set directly, so
    // no Release record is made.
    inst->released = true;
}

AudioEngine::Instance* AudioEngine::Find(uint64_t id) {
    auto it = instances_.find(id);
    return it == instances_.end() ? nullptr : it->second.get();
}
const AudioEngine::Instance* AudioEngine::Find(uint64_t id) const {
    auto it = instances_.find(id);
    return it == instances_.end() ? nullptr : it->second.get();
}

void AudioEngine::RecordOf(const Instance& inst, AudioRecord::Kind kind, const std::string& parameter,
                           float value) {
    AudioRecord r;
    r.kind = kind;
    r.path = inst.desc->path;
    r.instance = inst.id;
    r.position = inst.position;
    r.volume = inst.volume;
    r.parameter = parameter;
    r.value = value;
    // Starts also carry a snapshot of the parameter values by name; other kinds leave that map
    // empty.
    if (kind == AudioRecord::Kind::Start || kind == AudioRecord::Kind::OneShot)
        for (size_t i = 0; i < inst.parameters.size(); ++i)
            r.parameters[inst.desc->parameters[i].name] = inst.parameters[i];
    backend_->Record(r);
}

void AudioEngine::StartInstance(Instance& inst, AudioRecord::Kind kind, bool once) {
    // A restart drops the old voices first; otherwise they would sound on with no id left to stop
    // them by.
    StopVoices(inst);
    inst.once = once;
    auto& d = *inst.desc;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // A volumeRandom of 0.2 gives a factor from 0.8 to 1, so it can only lower the volume. A
    // pitchRandom of 0.1 gives 0.9 to 1.1. With a setting of 0 no number is drawn, so the seeded
    // sequence depends on which events start.
    inst.randomVolume = d.volumeRandom > 0.0f ? 1.0f - d.volumeRandom * unit(random_) : 1.0f;
    inst.randomPitch = d.pitchRandom > 0.0f ? 1.0f + d.pitchRandom * (2.0f * unit(random_) - 1.0f) : 1.0f;
    // A fade-in of 2 seconds starts at 0 and rises by 0.5 per second. Without one the fade is 1
    // and a rate of 0 makes Update leave it alone.
    inst.fade = d.fadeIn > 0.0f ? 0.0f : 1.0f;
    inst.fadeRate = d.fadeIn > 0.0f ? 1.0f / d.fadeIn : 0.0f;
    inst.state = AudioPlaybackState::Playing;
    for (size_t li = 0; li < d.layers.size(); ++li) {
        auto& layer = d.layers[li];
        // Layers without sounds get no voice, so voice and layer indices can differ; the voice
        // keeps its layer index for that reason.
        if (layer.soundIds.empty()) continue;
        // A random sound, never the same one twice in a row when there is a choice.
        int n = static_cast<int>(layer.soundIds.size());
        int choice = 0;
        if (n > 1) {
            choice = std::uniform_int_distribution<int>(0, n - 1)(random_);
            // With three sounds and 2 played last, drawing 2 again gives (2 + 1) % 3 = 0.
            if (choice == layer.lastChoice) choice = (choice + 1) % n;
        }
        // Stored in the event description, so instances of the same event share the memory of the
        // last sound.
        layer.lastChoice = choice;
        Voice v;
        v.layer = static_cast<int>(li);
        // A loop whose sound failed to load still counts as playing until stopped. A single pass
        // of it has nothing to wait for and ends at the next Update.
        v.virtualLoop = layer.soundIds[static_cast<size_t>(choice)] < 0 && d.loop && !once;
        inst.voices.push_back(v);
    }
    ApplyVoices(inst, true);
    RecordOf(inst, kind);
}

// Leaves the playback state alone; the caller sets it. An id of 0 means the back end has no voice
// for this entry.
void AudioEngine::StopVoices(Instance& inst) {
    for (auto& v : inst.voices)
        if (v.id) backend_->StopVoice(v.id);
    inst.voices.clear();
}

float AudioEngine::Attenuation(const Instance& inst) const {
    auto& d = *inst.desc;
    if (!d.is3D || d.rolloffMode == AudioRolloff::Off) return 1.0f;
    float dist = glm::length(inst.position - listener_.position);
    // The floor keeps the inverse rolloff from being silent everywhere when the minimum distance
    // is 0. The maximum is then raised to at least the minimum.
    float mn = std::max(d.minDistance, 1e-4f);
    float mx = std::max(d.maxDistance, mn);
    if (dist <= mn) return 1.0f;
    switch (d.rolloffMode) {
        case AudioRolloff::Inverse:
            // With distances 1 and 20, a sound 4 away gets 1/4. Past 20 it stays at 1/20 and does
            // not fall to silence.
            return mn / std::min(dist, mx);
        case AudioRolloff::Linear:
        case AudioRolloff::LinearSquare: {
            // With distances 1 and 20, 10.5 away gives 1 - 9.5/19 = 0.5, or 0.25 squared. Equal
            // distances would divide by zero, so everything past them is silent.
            float lin = mx > mn ? std::clamp(1.0f - (dist - mn) / (mx - mn), 0.0f, 1.0f) : 0.0f;
            return d.rolloffMode == AudioRolloff::Linear ? lin : lin * lin;
        }
        case AudioRolloff::Off:
            break;
    }
    return 1.0f;
}

// With first set it also plays voices that have no id yet; later calls only update running ones.
void AudioEngine::ApplyVoices(Instance& inst, bool first) {
    auto& d = *inst.desc;
    float mix = mixer_.Gain(d);
    // The factors multiply: volume 0.8, instance volume 0.5, fade 0.5 and attenuation 0.25, with
    // the rest at 1, give 0.05.
    float eventGain = d.volume * inst.randomVolume * std::max(0.0f, inst.volume) * inst.fade * mix *
                      Attenuation(inst) * Modulate(d.modulations, inst.parameters, false);
    float eventPitch = d.pitch * inst.randomPitch * Modulate(d.modulations, inst.parameters, true);
    float loudest = 0.0f;
    for (auto& v : inst.voices) {
        auto& layer = d.layers[static_cast<size_t>(v.layer)];
        AudioVoiceParams p;
        p.gain = std::max(0.0f, eventGain * layer.gain * Modulate(layer.modulations, inst.parameters, false));
        p.pitch =
            std::max(0.01f, eventPitch * layer.pitch * Modulate(layer.modulations, inst.parameters, true));
        p.position = inst.position;
        p.spatial = d.is3D;
        p.loop = d.loop && !inst.once;
        loudest = std::max(loudest, p.gain);
        // The voice starts with its computed parameters, so a fade-in begins at gain 0 and not
        // with a burst at full volume.
        if (first && !v.id && !v.virtualLoop) {
            int sound = layer.lastChoice >= 0 ? layer.soundIds[static_cast<size_t>(layer.lastChoice)] : -1;
            if (sound >= 0) v.id = backend_->PlayVoice(sound, p);
            // If the back end gave no voice, a loop goes on silently, while a single pass ends at
            // the next Update.
            if (!v.id && p.loop) v.virtualLoop = true;
        } else if (v.id) {
            backend_->UpdateVoice(v.id, p);
        }
    }
    inst.audibility = inst.state == AudioPlaybackState::Stopped ? 0.0f : loudest;
}

void AudioEngine::Stop(Instance& inst, AudioStopMode mode) {
    if (inst.state == AudioPlaybackState::Stopped) return;
    if (mode == AudioStopMode::AllowFadeOut && inst.desc->fadeOut > 0.0f) {
        // A second fading stop must not record again. An immediate stop skips this branch and cuts
        // the fade short.
        if (inst.state == AudioPlaybackState::Stopping) return;
        inst.state = AudioPlaybackState::Stopping;
        // A fadeOut of 0.25 gives -4 per second. The fade goes on from its present value, so a
        // stop halfway through a fade-in takes half the time.
        inst.fadeRate = -1.0f / inst.desc->fadeOut;
        RecordOf(inst, AudioRecord::Kind::StopFadeOut);
        return;
    }
    StopVoices(inst);
    inst.state = AudioPlaybackState::Stopped;
    inst.audibility = 0.0f;
    // A stop that allows fading is recorded as such even when the event has no fade-out and ends
    // at once.
    RecordOf(inst,
             mode == AudioStopMode::Immediate ? AudioRecord::Kind::Stop : AudioRecord::Kind::StopFadeOut);
}

bool AudioEngine::HasVca(const std::string& path) const {
    return mixer_.FindVca(path) >= 0;
}

bool AudioEngine::SetVcaVolume(const std::string& path, float volume) {
    if (!mixer_.SetVcaVolume(path, volume)) {
        if (warned_.insert(path).second) Log::Warning("audio: no VCA \"{}\" in the banks", path);
        return false;
    }
    AudioRecord r;
    r.kind = AudioRecord::Kind::SetVca;
    r.path = path;
    // Records the volume the mixer now holds, not the argument.
    r.volume = mixer_.vcaVolume(path);
    backend_->Record(r);
    return true;
}

float AudioEngine::vcaVolume(const std::string& path) const {
    return mixer_.vcaVolume(path);
}

bool AudioEngine::SetBusVolume(const std::string& path, float volume) {
    return mixer_.SetBusVolume(path, volume);
}

float AudioEngine::busVolume(const std::string& path) const {
    return mixer_.busVolume(path);
}

void AudioEngine::LateFrame() {
    // An active listener component takes precedence over the pose set by hand.
    if (auto* l = AudioListener::active())
        listener_ = l->pose();
    else
        listener_ = manualListener_;
    Update(Time::unscaledDeltaTime());
}

void AudioEngine::Update(float dt) {
    backend_->SetListener(listener_);
    for (auto it = instances_.begin(); it != instances_.end();) {
        Instance& inst = *it->second;
        if (inst.state != AudioPlaybackState::Stopped) {
            if (inst.fadeRate != 0.0f) {
                // At a rate of -4 with steps of 0.1 s, the fade goes 1, 0.6, 0.2, 0, and the third
                // step also stops the instance below.
                inst.fade = std::clamp(inst.fade + inst.fadeRate * dt, 0.0f, 1.0f);
                if (inst.fadeRate > 0.0f && inst.fade >= 1.0f) inst.fadeRate = 0.0f;
            }
            bool fadedOut = inst.state == AudioPlaybackState::Stopping && inst.fade <= 0.0f;
            bool anyPlaying = false;
            for (auto& v : inst.voices)
                anyPlaying = anyPlaying || v.virtualLoop || (v.id && backend_->VoicePlaying(v.id));
            // Ends the instance after a full fade-out or when its last voice has run out; silent
            // loops count as playing.
            if (fadedOut || !anyPlaying) {
                StopVoices(inst);
                inst.state = AudioPlaybackState::Stopped;
                inst.audibility = 0.0f;
            } else {
                ApplyVoices(inst, false);
            }
        }
        // Erasing returns the next iterator, so the loop advances in just one of the two branches.
        if (inst.released && inst.state == AudioPlaybackState::Stopped)
            it = instances_.erase(it);
        else
            ++it;
    }
    backend_->Update(dt);
}

}  // namespace engine
