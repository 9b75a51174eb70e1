/*
 * Holds the list of quality levels and the current index in one static state. Load replaces the
 * list from a JSON file and then selects the file's default through SetQualityLevel, which also
 * passes the render scale to Screen. The list is never left empty, and the lookups by index rely
 * on that.
 */
#include "engine/render/quality_settings.h"

#include <algorithm>

#include "engine/core/archive.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/render/screen.h"

namespace engine {
namespace {
// The file's form of a level, kept apart from QualityLevel so that reading needs no changes to the
// public type.
struct LevelRecord {
    std::string name;
    float renderScale = 1.0f;
    bool bloom = false;
    void Serialize(Archive& a) {
        a("name", name);
        a("renderScale", renderScale);
        a("bloom", bloom);
    }
};
struct QualityFile {
    std::vector<LevelRecord> levels;
    int defaultLevel = 2;
    void Serialize(Archive& a) {
        a("levels", levels);
        a("default", defaultLevel);
    }
};

std::vector<QualityLevel> BuiltIn() {
    return {{"Low", 0.33333f, false}, {"Medium", 0.66666f, false}, {"High", 1.0f, true}};
}

struct QualityState {
    std::vector<QualityLevel> levels = BuiltIn();
    int level = 2;
};
QualityState& State() {
    static QualityState s;
    return s;
}
const StaticResetRegistrar g_reset("QualitySettings", &QualitySettings::Reset);
}  // namespace

Status QualitySettings::Load(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return {};
    auto j = ReadJsonFile(file);
    if (!j) return Error{j.error()};
    QualityFile q;
    std::vector<std::string> errors;
    Archive a(*j, file.string(), "", nullptr, &errors);
    q.Serialize(a);
    a.ReportUnknownFields();
    // The shared state is still untouched here, so a file with errors or without levels leaves the
    // previous levels in force. Of several errors, the first is returned.
    if (!errors.empty() || q.levels.empty()) {
        std::string m = file.string() + ": ";
        m += errors.empty() ? "no quality levels" : errors.front();
        return Error{m};
    }
    auto& s = State();
    s.levels.clear();
    // Limits the scale to 0.05..1: a value of 1.5 becomes 1, and 0 becomes 0.05.
    for (auto& l : q.levels)
        s.levels.push_back({l.name, std::clamp(l.renderScale, 0.05f, 1.0f), l.bloom});
    // Must follow the filling of the list, because the index is clamped against the new levels. A
    // default of 2 in a file with two levels selects 1.
    SetQualityLevel(q.defaultLevel);
    return {};
}

const std::vector<QualityLevel>& QualitySettings::levels() {
    return State().levels;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (auto& l : State().levels)
        out.push_back(l.name);
    return out;
}

int QualitySettings::GetQualityLevel() {
    return State().level;
}

void QualitySettings::SetQualityLevel(int level, bool) {
    auto& s = State();
    // With three levels, 7 becomes 2 and -1 becomes 0. An empty list would make the upper limit
    // -1.
    level = std::clamp(level, 0, static_cast<int>(s.levels.size()) - 1);
    s.level = level;
    float scale = s.levels[static_cast<size_t>(level)].renderScale;
    Screen::SetRenderScale({scale, scale});
}

bool QualitySettings::bloom() {
    auto& s = State();
    return s.levels[static_cast<size_t>(s.level)].bloom;
}

void QualitySettings::Reset() {
    // Replaces the list and the index together, so the index 2 again points to the built-in
    // "High".
    State() = QualityState{};
}

}  // namespace engine
