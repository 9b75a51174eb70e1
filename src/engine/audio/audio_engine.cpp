#include "engine/audio/audio_engine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"

namespace engine {
namespace {
AudioEngine* g_current = nullptr;
// Process-wide, so a handle from an engine that is gone never names an instance of a new one.
uint64_t g_nextInstance = 1;

struct BankGroup {
    float volume = 1.0f;
    std::string parent;
    void Serialize(Archive& a) {
        a("volume", volume);
        a("parent", parent);
    }
};

struct BankFile {
    std::map<std::string, BankGroup> buses;
    std::map<std::string, BankGroup> vcas;
    std::map<std::string, AudioEventDescription> events;
    void Serialize(Archive& a) {
        a("buses", buses);
        a("vcas", vcas);
        a("events", events);
    }
};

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

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend, std::filesystem::path dataDir, uint32_t seed)
    : backend_(std::move(backend)), dataDir_(std::move(dataDir)), random_(seed) {
    buses_.push_back({"bus:/", 1.0f, -1});
    previous_ = g_current;
    g_current = this;
}

AudioEngine::~AudioEngine() {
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
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    auto engine = std::make_unique<AudioEngine>(std::move(backend), config.dataDir, config.seed);
    if (auto s = engine->LoadBanks(); !s) Log::Error("audio banks:\n{}", s.error());
    return engine;
}

NullAudioBackend* AudioEngine::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

Status AudioEngine::LoadBanks() {
    auto dir = dataDir_ / "audio" / "banks";
    if (!std::filesystem::exists(dir)) return {};
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    // Mix groups first, so events of any bank can name those of another.
    std::vector<std::pair<Json, std::string>> docs;
    std::string errors;
    for (auto& f : files) {
        auto j = ReadJsonFile(f);
        auto origin = std::filesystem::relative(f, dataDir_).generic_string();
        if (!j) {
            errors += (errors.empty() ? "" : "\n") + j.error();
            continue;
        }
        docs.emplace_back(std::move(*j), origin);
    }
    std::stable_sort(docs.begin(), docs.end(), [](auto& a, auto& b) {
        return a.first.contains("events") < b.first.contains("events");
    });
    for (auto& [j, origin] : docs)
        if (auto s = LoadBank(j, origin); !s) errors += (errors.empty() ? "" : "\n") + s.error();
    Log::Info("audio: {} events from {} banks ({} back end)", events_.size(), docs.size(), backend_->name());
    if (!errors.empty()) return Error{errors};
    return {};
}

Status AudioEngine::LoadBank(const Json& bank, const std::string& origin) {
    std::vector<std::string> errors;
    BankFile file;
    Archive a(bank, origin, "", nullptr, &errors);
    file.Serialize(a);
    a.ReportUnknownFields();
    if (errors.empty()) {
        auto addGroups = [&](std::vector<MixGroup>& groups, std::map<std::string, BankGroup>& in,
                             const char* prefix, const char* key) {
            for (auto& [path, g] : in) {
                if (path.rfind(prefix, 0) != 0) {
                    errors.push_back(origin + ": /" + key + "/" + path + ": a path starts with \"" + prefix +
                                     "\"");
                    continue;
                }
                int i = FindGroup(groups, path);
                if (i < 0) {
                    groups.push_back({path, g.volume, -1});
                    i = static_cast<int>(groups.size() - 1);
                }
                groups[static_cast<size_t>(i)].volume = g.volume;
            }
        };
        addGroups(buses_, file.buses, "bus:/", "buses");
        addGroups(vcas_, file.vcas, "vca:/", "vcas");
        for (auto& [path, g] : file.buses) {
            int i = FindGroup(buses_, path);
            if (i <= 0) continue;
            int parent = g.parent.empty() ? 0 : FindGroup(buses_, g.parent);
            if (parent < 0 || parent == i) {
                errors.push_back(origin + ": /buses/" + path + "/parent: no bus \"" + g.parent + "\"");
                parent = 0;
            }
            buses_[static_cast<size_t>(i)].parent = parent;
        }
        for (auto& [path, desc] : file.events) {
            if (path.rfind("event:/", 0) != 0) {
                errors.push_back(origin + ": /events/" + path + ": an event path starts with \"event:/\"");
                continue;
            }
            if (events_.count(path)) {
                errors.push_back(origin + ": /events/" + path + ": the event is already in another bank");
                continue;
            }
            desc.path = path;
            desc.origin = origin;
            ResolveEvent(desc, errors);
            events_.emplace(path, std::move(desc));
        }
    }
    if (errors.empty()) return {};
    std::string all;
    for (auto& e : errors)
        all += (all.empty() ? "" : "\n") + e;
    return Error{all};
}

int AudioEngine::LoadSoundFile(const std::string& relative, std::string& error) {
    auto it = sounds_.find(relative);
    if (it != sounds_.end()) return it->second;
    int id = -1;
    auto file = Resources::Resolve(dataDir_ / "audio", relative);
    if (!file) {
        error = file.error();
    } else {
        auto r = backend_->LoadSound(*file);
        if (r)
            id = *r;
        else
            error = r.error();
    }
    sounds_[relative] = id;
    return id;
}

void AudioEngine::ResolveEvent(AudioEventDescription& d, std::vector<std::string>& errors) {
    std::string at = d.origin + ": /events/" + d.path;
    if (!d.sounds.empty()) {
        AudioLayerDescription layer;
        layer.name = "main";
        layer.sounds = std::move(d.sounds);
        d.sounds.clear();
        d.layers.insert(d.layers.begin(), std::move(layer));
    }
    static const std::map<std::string, AudioRolloff> kRolloffs = {
        {"inverse", AudioRolloff::Inverse},
        {"linear", AudioRolloff::Linear},
        {"linearSquare", AudioRolloff::LinearSquare},
        {"off", AudioRolloff::Off}};
    if (auto r = kRolloffs.find(d.rolloff); r != kRolloffs.end())
        d.rolloffMode = r->second;
    else
        errors.push_back(at + "/rolloff: expected inverse, linear, linearSquare or off, found \"" +
                         d.rolloff + "\"");
    if (d.maxDistance < d.minDistance) {
        errors.push_back(at + "/maxDistance: below minDistance");
        d.maxDistance = d.minDistance;
    }
    d.busIndex = FindGroup(buses_, d.bus);
    if (d.busIndex < 0) {
        errors.push_back(at + "/bus: no bus \"" + d.bus + "\"");
        d.busIndex = 0;
    }
    d.vcaIndices.clear();
    for (size_t i = 0; i < d.vcas.size(); ++i) {
        int v = FindGroup(vcas_, d.vcas[i]);
        if (v < 0)
            errors.push_back(at + "/vcas/" + std::to_string(i) + ": no VCA \"" + d.vcas[i] + "\"");
        else
            d.vcaIndices.push_back(v);
    }
    for (size_t i = 0; i < d.parameters.size(); ++i) {
        auto& p = d.parameters[i];
        if (p.maximum < p.minimum)
            errors.push_back(at + "/parameters/" + std::to_string(i) + "/max: below min");
        p.defaultValue = std::clamp(p.defaultValue, p.minimum, std::max(p.minimum, p.maximum));
    }
    auto resolveMods = [&](std::vector<AudioModulation>& mods, const std::string& base) {
        for (size_t i = 0; i < mods.size(); ++i) {
            auto& m = mods[i];
            m.parameterIndex = d.FindParameter(m.parameter);
            if (m.parameterIndex < 0)
                errors.push_back(base + "/modulations/" + std::to_string(i) +
                                 "/parameter: the event has no \"" + m.parameter + "\"");
            if (m.target != "gain" && m.target != "pitch")
                errors.push_back(base + "/modulations/" + std::to_string(i) +
                                 "/target: expected gain or pitch");
            m.pitch = m.target == "pitch";
        }
    };
    resolveMods(d.modulations, at);
    if (d.layers.empty()) errors.push_back(at + ": an event has sounds or layers");
    for (size_t li = 0; li < d.layers.size(); ++li) {
        auto& layer = d.layers[li];
        std::string lat = at + "/layers/" + std::to_string(li);
        resolveMods(layer.modulations, lat);
        if (layer.sounds.empty()) errors.push_back(lat + "/sounds: a layer has at least one sound");
        layer.soundIds.clear();
        for (size_t si = 0; si < layer.sounds.size(); ++si) {
            std::string error;
            int id = LoadSoundFile(layer.sounds[si], error);
            if (id < 0 && !error.empty())
                errors.push_back(lat + "/sounds/" + std::to_string(si) + ": " + error);
            layer.soundIds.push_back(id);
        }
    }
}

int AudioEngine::FindGroup(const std::vector<MixGroup>& groups, const std::string& path) const {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].path == path) return static_cast<int>(i);
    return -1;
}

bool AudioEngine::HasEvent(const std::string& path) const {
    return events_.count(path) > 0;
}

const AudioEventDescription* AudioEngine::FindEvent(const std::string& path) const {
    auto it = events_.find(path);
    return it == events_.end() ? nullptr : &it->second;
}

std::vector<std::string> AudioEngine::EventPaths() const {
    std::vector<std::string> out;
    for (auto& [p, d] : events_)
        out.push_back(p);
    std::sort(out.begin(), out.end());
    return out;
}

AudioEventInstance AudioEngine::CreateInstance(const std::string& path) {
    auto it = events_.find(path);
    if (it == events_.end()) {
        if (warned_.insert(path).second) Log::Warning("audio: no event \"{}\" in the banks", path);
        return {};
    }
    auto inst = std::make_unique<Instance>();
    inst->id = g_nextInstance++;
    inst->desc = &it->second;
    for (auto& p : it->second.parameters)
        inst->parameters.push_back(p.defaultValue);
    uint64_t id = inst->id;
    instances_.emplace(id, std::move(inst));
    return AudioEventInstance(id);
}

void AudioEngine::PlayOneShot(const std::string& path, const glm::vec3& position) {
    auto handle = CreateInstance(path);
    Instance* inst = Find(handle.id());
    if (!inst) return;
    inst->position = position;
    StartInstance(*inst, AudioRecord::Kind::OneShot);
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
    if (kind == AudioRecord::Kind::Start || kind == AudioRecord::Kind::OneShot)
        for (size_t i = 0; i < inst.parameters.size(); ++i)
            r.parameters[inst.desc->parameters[i].name] = inst.parameters[i];
    backend_->Record(r);
}

void AudioEngine::StartInstance(Instance& inst, AudioRecord::Kind kind) {
    StopVoices(inst);
    auto& d = *inst.desc;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    inst.randomVolume = d.volumeRandom > 0.0f ? 1.0f - d.volumeRandom * unit(random_) : 1.0f;
    inst.randomPitch = d.pitchRandom > 0.0f ? 1.0f + d.pitchRandom * (2.0f * unit(random_) - 1.0f) : 1.0f;
    inst.fade = d.fadeIn > 0.0f ? 0.0f : 1.0f;
    inst.fadeRate = d.fadeIn > 0.0f ? 1.0f / d.fadeIn : 0.0f;
    inst.state = AudioPlaybackState::Playing;
    for (size_t li = 0; li < d.layers.size(); ++li) {
        auto& layer = d.layers[li];
        if (layer.soundIds.empty()) continue;
        // A random sound, never the same one twice in a row when there is a choice.
        int n = static_cast<int>(layer.soundIds.size());
        int choice = 0;
        if (n > 1) {
            choice = std::uniform_int_distribution<int>(0, n - 1)(random_);
            if (choice == layer.lastChoice) choice = (choice + 1) % n;
        }
        layer.lastChoice = choice;
        Voice v;
        v.layer = static_cast<int>(li);
        v.virtualLoop = layer.soundIds[static_cast<size_t>(choice)] < 0 && d.loop;
        inst.voices.push_back(v);
    }
    ApplyVoices(inst, true);
    RecordOf(inst, kind);
}

void AudioEngine::StopVoices(Instance& inst) {
    for (auto& v : inst.voices)
        if (v.id) backend_->StopVoice(v.id);
    inst.voices.clear();
}

float AudioEngine::BusGain(int bus) const {
    float g = 1.0f;
    for (int b = bus, guard = 0; b >= 0 && guard < 64; b = buses_[static_cast<size_t>(b)].parent, ++guard)
        g *= buses_[static_cast<size_t>(b)].volume;
    return g;
}

float AudioEngine::Attenuation(const Instance& inst) const {
    auto& d = *inst.desc;
    if (!d.is3D || d.rolloffMode == AudioRolloff::Off) return 1.0f;
    float dist = glm::length(inst.position - listener_.position);
    float mn = std::max(d.minDistance, 1e-4f);
    float mx = std::max(d.maxDistance, mn);
    if (dist <= mn) return 1.0f;
    switch (d.rolloffMode) {
        case AudioRolloff::Inverse:
            return mn / std::min(dist, mx);
        case AudioRolloff::Linear:
        case AudioRolloff::LinearSquare: {
            float lin = mx > mn ? std::clamp(1.0f - (dist - mn) / (mx - mn), 0.0f, 1.0f) : 0.0f;
            return d.rolloffMode == AudioRolloff::Linear ? lin : lin * lin;
        }
        case AudioRolloff::Off:
            break;
    }
    return 1.0f;
}

void AudioEngine::ApplyVoices(Instance& inst, bool first) {
    auto& d = *inst.desc;
    float mix = BusGain(d.busIndex);
    for (int v : d.vcaIndices)
        mix *= vcas_[static_cast<size_t>(v)].volume;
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
        p.loop = d.loop;
        loudest = std::max(loudest, p.gain);
        if (first && !v.id && !v.virtualLoop) {
            int sound = layer.lastChoice >= 0 ? layer.soundIds[static_cast<size_t>(layer.lastChoice)] : -1;
            if (sound >= 0) v.id = backend_->PlayVoice(sound, p);
            if (!v.id && d.loop) v.virtualLoop = true;
        } else if (v.id) {
            backend_->UpdateVoice(v.id, p);
        }
    }
    inst.audibility = inst.state == AudioPlaybackState::Stopped ? 0.0f : loudest;
}

void AudioEngine::Stop(Instance& inst, AudioStopMode mode) {
    if (inst.state == AudioPlaybackState::Stopped) return;
    if (mode == AudioStopMode::AllowFadeOut && inst.desc->fadeOut > 0.0f) {
        if (inst.state == AudioPlaybackState::Stopping) return;
        inst.state = AudioPlaybackState::Stopping;
        inst.fadeRate = -1.0f / inst.desc->fadeOut;
        RecordOf(inst, AudioRecord::Kind::StopFadeOut);
        return;
    }
    StopVoices(inst);
    inst.state = AudioPlaybackState::Stopped;
    inst.audibility = 0.0f;
    RecordOf(inst,
             mode == AudioStopMode::Immediate ? AudioRecord::Kind::Stop : AudioRecord::Kind::StopFadeOut);
}

bool AudioEngine::HasVca(const std::string& path) const {
    return FindGroup(vcas_, path) >= 0;
}

bool AudioEngine::SetVcaVolume(const std::string& path, float volume) {
    int i = FindGroup(vcas_, path);
    if (i < 0) {
        if (warned_.insert(path).second) Log::Warning("audio: no VCA \"{}\" in the banks", path);
        return false;
    }
    vcas_[static_cast<size_t>(i)].volume = std::max(0.0f, volume);
    AudioRecord r;
    r.kind = AudioRecord::Kind::SetVca;
    r.path = path;
    r.volume = vcas_[static_cast<size_t>(i)].volume;
    backend_->Record(r);
    return true;
}

float AudioEngine::vcaVolume(const std::string& path) const {
    int i = FindGroup(vcas_, path);
    return i < 0 ? 0.0f : vcas_[static_cast<size_t>(i)].volume;
}

bool AudioEngine::SetBusVolume(const std::string& path, float volume) {
    int i = FindGroup(buses_, path);
    if (i < 0) return false;
    buses_[static_cast<size_t>(i)].volume = std::max(0.0f, volume);
    return true;
}

float AudioEngine::busVolume(const std::string& path) const {
    int i = FindGroup(buses_, path);
    return i < 0 ? 0.0f : buses_[static_cast<size_t>(i)].volume;
}

void AudioEngine::LateFrame() {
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
                inst.fade = std::clamp(inst.fade + inst.fadeRate * dt, 0.0f, 1.0f);
                if (inst.fadeRate > 0.0f && inst.fade >= 1.0f) inst.fadeRate = 0.0f;
            }
            bool fadedOut = inst.state == AudioPlaybackState::Stopping && inst.fade <= 0.0f;
            bool anyPlaying = false;
            for (auto& v : inst.voices)
                anyPlaying = anyPlaying || v.virtualLoop || (v.id && backend_->VoicePlaying(v.id));
            if (fadedOut || !anyPlaying) {
                StopVoices(inst);
                inst.state = AudioPlaybackState::Stopped;
                inst.audibility = 0.0f;
            } else {
                ApplyVoices(inst, false);
            }
        }
        if (inst.released && inst.state == AudioPlaybackState::Stopped)
            it = instances_.erase(it);
        else
            ++it;
    }
    backend_->Update(dt);
}

// --- handles -----------------------------------------------------------------------------------

bool AudioEventInstance::isValid() const {
    auto* e = AudioEngine::Current();
    return e && e->Find(id_);
}

std::string AudioEventInstance::path() const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    return i ? i->desc->path : std::string();
}

void AudioEventInstance::Start() {
    auto* e = AudioEngine::Current();
    if (auto* i = e ? e->Find(id_) : nullptr) e->StartInstance(*i, AudioRecord::Kind::Start);
}

void AudioEventInstance::Stop(AudioStopMode mode) {
    auto* e = AudioEngine::Current();
    if (auto* i = e ? e->Find(id_) : nullptr) e->Stop(*i, mode);
}

void AudioEventInstance::Release() {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    if (!i || i->released) return;
    i->released = true;
    e->RecordOf(*i, AudioRecord::Kind::Release);
}

bool AudioEventInstance::HasParameter(const std::string& name) const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    return i && i->desc->FindParameter(name) >= 0;
}

bool AudioEventInstance::SetParameterByName(const std::string& name, float value) {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    if (!i) return false;
    int p = i->desc->FindParameter(name);
    if (p < 0) return false;
    auto& d = i->desc->parameters[static_cast<size_t>(p)];
    float v =
        std::isfinite(value) ? std::clamp(value, d.minimum, std::max(d.minimum, d.maximum)) : d.defaultValue;
    float& slot = i->parameters[static_cast<size_t>(p)];
    if (slot != v) {
        slot = v;
        e->RecordOf(*i, AudioRecord::Kind::SetParameter, name, v);
    }
    return true;
}

bool AudioEventInstance::GetParameterByName(const std::string& name, float& value) const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    if (!i) return false;
    int p = i->desc->FindParameter(name);
    if (p < 0) return false;
    value = i->parameters[static_cast<size_t>(p)];
    return true;
}

void AudioEventInstance::SetVolume(float volume) {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    if (!i) return;
    float v = std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
    if (i->volume == v) return;
    i->volume = v;
    e->RecordOf(*i, AudioRecord::Kind::SetVolume, {}, v);
}

float AudioEventInstance::volume() const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    return i ? i->volume : 0.0f;
}

void AudioEventInstance::Set3DPosition(const glm::vec3& position) {
    auto* e = AudioEngine::Current();
    if (auto* i = e ? e->Find(id_) : nullptr) i->position = position;
}

glm::vec3 AudioEventInstance::position() const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    return i ? i->position : glm::vec3(0.0f);
}

AudioPlaybackState AudioEventInstance::playbackState() const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    return i ? i->state : AudioPlaybackState::Stopped;
}

float AudioEventInstance::audibility() const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    return i ? i->audibility : 0.0f;
}

}  // namespace engine
