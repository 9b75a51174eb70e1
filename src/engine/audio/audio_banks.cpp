/*
 * Loads audio banks from JSON, declares their buses and VCAs in the mixer and prepares their
 * events for playing. LoadAll reads the files and orders them; Load parses one bank into a
 * temporary BankFile, declares its groups, then passes each event to ResolveEvent, which replaces
 * names with mixer indices and back end sound ids. Errors are gathered and returned together as
 * lines of text. An error result doesn't mean that nothing was loaded: valid banks stay, and an
 * event with a bad reference is kept with fallback values.
 */
#include "engine/audio/audio_banks.h"

#include <algorithm>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {
namespace {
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

}  // namespace

AudioBanks::AudioBanks(AudioBackend& backend, std::filesystem::path dataDir, AudioMixer& mixer)
    : backend_(backend), dataDir_(std::move(dataDir)), mixer_(mixer) {}

Status AudioBanks::LoadAll() {
    auto dir = dataDir_ / "audio" / "banks";
    // A missing bank folder counts as success with no events.
    if (!std::filesystem::exists(dir)) return {};
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no fixed order. Sorting decides the same way on each run which bank
    // comes first, and so which one keeps an event path that two of them declare.
    std::sort(files.begin(), files.end());
    // Mix groups first, so events of any bank can name those of another.
    std::vector<std::pair<Json, std::string>> docs;
    std::string errors;
    for (auto& f : files) {
        auto j = ReadJsonFile(f);
        auto origin = std::filesystem::relative(f, dataDir_).generic_string();
        if (!j) {
            // An unreadable file is noted and skipped, so the other banks still load.
            errors += (errors.empty() ? "" : "\n") + j.error();
            continue;
        }
        docs.emplace_back(std::move(*j), origin);
    }
    // false sorts before true, so banks without an "events" key come first, and the stable sort
    // keeps name order within each half: a (events), b (none), c (events) load as b, a, c.
    std::stable_sort(docs.begin(), docs.end(), [](auto& a, auto& b) {
        return a.first.contains("events") < b.first.contains("events");
    });
    for (auto& [j, origin] : docs)
        if (auto s = Load(j, origin); !s) errors += (errors.empty() ? "" : "\n") + s.error();
    Log::Info("audio: {} events from {} banks ({} back end)", events_.size(), docs.size(), backend_.name());
    if (!errors.empty()) return Error{errors};
    return {};
}

Status AudioBanks::Load(const Json& bank, const std::string& origin) {
    std::vector<std::string> errors;
    BankFile file;
    Archive a(bank, origin, "", nullptr, &errors);
    file.Serialize(a);
    a.ReportUnknownFields();
    // Nothing is declared until the whole bank has parsed without errors, so a malformed bank
    // changes neither the mixer nor events_. Errors found after this point no longer undo what was
    // declared.
    if (errors.empty()) {
        auto addGroups = [&](std::map<std::string, BankGroup>& in, const char* prefix, const char* key,
                             int (AudioMixer::*declare)(const std::string&, float)) {
            for (auto& [path, g] : in) {
                // rfind with position 0 can match only at the start, which makes this a prefix
                // test.
                if (path.rfind(prefix, 0) != 0) {
                    errors.push_back(origin + ": /" + key + "/" + path + ": a path starts with \"" + prefix +
                                     "\"");
                    continue;
                }
                (mixer_.*declare)(path, g.volume);
            }
        };
        addGroups(file.buses, "bus:/", "buses", &AudioMixer::DeclareBus);
        addGroups(file.vcas, "vca:/", "vcas", &AudioMixer::DeclareVca);
        // A second pass, after all buses of the bank are declared, so that "bus:/a" can name
        // "bus:/b" as its parent although it comes first in the map.
        for (auto& [path, g] : file.buses) {
            int i = mixer_.FindBus(path);
            // Skips paths that were refused above, and bus 0, which is the parent given to buses
            // that name none.
            if (i <= 0) continue;
            int parent = g.parent.empty() ? 0 : mixer_.FindBus(g.parent);
            if (parent < 0 || parent == i) {
                errors.push_back(origin + ": /buses/" + path + "/parent: no bus \"" + g.parent + "\"");
                parent = 0;
            }
            mixer_.SetBusParent(i, parent);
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
            // Set before ResolveEvent, which builds its error messages from both.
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

// Each file goes to the back end at most once. Failures are cached as -1 too, and `error` is
// filled only on the first attempt; later callers get -1 with an empty error, so a broken file
// shared by several events is reported once.
int AudioBanks::LoadSoundFile(const std::string& relative, std::string& error) {
    auto it = sounds_.find(relative);
    if (it != sounds_.end()) return it->second;
    int id = -1;
    auto file = Resources::Resolve(dataDir_ / "audio", relative);
    if (!file) {
        error = file.error();
    } else {
        auto r = backend_.LoadSound(*file);
        if (r)
            id = *r;
        else
            error = r.error();
    }
    sounds_[relative] = id;
    return id;
}

void AudioBanks::ResolveEvent(AudioEventDescription& d, std::vector<std::string>& errors) {
    std::string at = d.origin + ": /events/" + d.path;
    // Sounds listed directly on the event are shorthand for one layer. They become a layer at the
    // front, so the rest of the code deals with layers alone. The explicit clear leaves the
    // moved-from list empty for certain, so the layer can't be added twice.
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
    // Raising the maximum to the minimum keeps the range from being reversed for whatever reads it
    // later.
    if (d.maxDistance < d.minDistance) {
        errors.push_back(at + "/maxDistance: below minDistance");
        d.maxDistance = d.minDistance;
    }
    d.busIndex = mixer_.FindBus(d.bus);
    if (d.busIndex < 0) {
        errors.push_back(at + "/bus: no bus \"" + d.bus + "\"");
        // The event is still usable and goes to bus 0.
        d.busIndex = 0;
    }
    d.vcaIndices.clear();
    for (size_t i = 0; i < d.vcas.size(); ++i) {
        int v = mixer_.FindVca(d.vcas[i]);
        // Unknown VCAs are left out, so vcaIndices can be shorter than vcas and the positions in
        // the two need not match.
        if (v < 0)
            errors.push_back(at + "/vcas/" + std::to_string(i) + ": no VCA \"" + d.vcas[i] + "\"");
        else
            d.vcaIndices.push_back(v);
    }
    for (size_t i = 0; i < d.parameters.size(); ++i) {
        auto& p = d.parameters[i];
        if (p.maximum < p.minimum)
            errors.push_back(at + "/parameters/" + std::to_string(i) + "/max: below min");
        // std::clamp is undefined when its upper bound is below the lower one, hence the inner
        // max: with minimum 5 and maximum 2 both bounds are 5, and so is the default.
        p.defaultValue = std::clamp(p.defaultValue, p.minimum, std::max(p.minimum, p.maximum));
    }
    // Serves the event's own modulations and those of its layers; parameters are looked up on the
    // event in both cases. An unknown parameter leaves parameterIndex negative.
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
            // An empty error with a negative id means that the failure was already reported when
            // the file was first tried.
            if (id < 0 && !error.empty())
                errors.push_back(lat + "/sounds/" + std::to_string(si) + ": " + error);
            // Pushed even when it is -1, so that soundIds[i] keeps belonging to sounds[i].
            layer.soundIds.push_back(id);
        }
    }
}

AudioEventDescription* AudioBanks::Find(const std::string& path) {
    auto it = events_.find(path);
    return it == events_.end() ? nullptr : &it->second;
}

const AudioEventDescription* AudioBanks::Find(const std::string& path) const {
    auto it = events_.find(path);
    return it == events_.end() ? nullptr : &it->second;
}

std::vector<std::string> AudioBanks::EventPaths() const {
    std::vector<std::string> out;
    for (auto& [p, d] : events_)
        out.push_back(p);
    // Gives callers alphabetical order whatever order events_ is iterated in.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
