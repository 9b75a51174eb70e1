/*
 * Creates date-bound decorations once the date is known. Start joins the server clock's two events
 * and then asks for the time; a reply goes through TimeReceived to LoadFor, and a failure gets
 * there a frame later with the machine's clock. Once a load has made something, initialized_ turns
 * later replies away. OnDestroy leaves the events and destroys what was made.
 */
#include "world/presents/seasonal_props.h"

#include <chrono>

#include "engine/core/archive.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "systems/web/server_time.h"

ENGINE_REGISTER_TYPE(SeasonalProps);

namespace {
// A coarse range check: 30 February passes, which is enough for InSpan because it only compares
// numbers.
bool ValidDate(int m, int d) {
    return m >= 1 && m <= 12 && d >= 1 && d <= 31;
}
// Flooring drops the time of day. The system clock carries no zone, so the result is a UTC date.
std::chrono::year_month_day Ymd(engine::DateTime t) {
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(t));
}
}  // namespace

void SeasonalProps::SerializableDate::Serialize(engine::Archive& a) {
    a("month", month);
    a("day", day);
}

void SeasonalProps::TimedResources::Serialize(engine::Archive& a) {
    a("name", name);
    a("startDate", startDate);
    a("endDate", endDate);
    a("resources", resources);
}

engine::DateTime SeasonalProps::SerializableDate::ToDateTime() const {
    using namespace std::chrono;
    // The year comes from this machine's clock, not from the server.
    const year y = Ymd(time_point_cast<milliseconds>(system_clock::now())).year();
    return time_point_cast<milliseconds>(sys_days(y / month / day));
}

SeasonalProps::SerializableDate SeasonalProps::SerializableDate::FromDateTime(engine::DateTime date) {
    const auto ymd = Ymd(date);
    return {static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

void SeasonalProps::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_timedResources", _timedResources);
}

bool SeasonalProps::InSpan(const SerializableDate& s, const SerializableDate& e, int m, int d) {
    if (!ValidDate(s.month, s.day) || !ValidDate(e.month, e.day) || !ValidDate(m, d)) return false;
    if (s.month == e.month) {
        if (m != s.month) return false;
        if (s.day == e.day) return d == s.day;
        if (s.day < e.day) return d >= s.day && d <= e.day;
        return d >= s.day || d <= e.day;
    }
    // For a span from 15 December to 10 January the start month is the larger, so months 12 and 1
    // pass and June doesn't. The two day tests then turn away 14 December and 11 January. Months
    // strictly between the ends need no day test.
    const bool inMonths = s.month < e.month ? (m >= s.month && m <= e.month) : (m >= s.month || m <= e.month);
    if (!inMonths) return false;
    if (m == s.month && d < s.day) return false;
    if (m == e.month && d > e.day) return false;
    return true;
}

void SeasonalProps::Start() {
    ServerTime::timeReceivedEvent().AddListener(this, &SeasonalProps::TimeReceived);
    ServerTime::failedToGetTimeEvent().AddListener(this, &SeasonalProps::TimeFailed);
    // Asked for last, so that both listeners are in place even if the answer comes at once.
    ServerTime::RequestTime();
}

void SeasonalProps::OnDestroy() {
    ServerTime::timeReceivedEvent().RemoveListener(this, &SeasonalProps::TimeReceived);
    ServerTime::failedToGetTimeEvent().RemoveListener(this, &SeasonalProps::TimeFailed);
    // The decorations belong to this object; those already destroyed elsewhere read as null.
    for (auto& r : _loadedAssets)
        if (auto* go = r.get()) engine::Object::Destroy(go);
    _loadedAssets.clear();
}

// No server clock: the local date stands in, a frame later as a reply would come.
void SeasonalProps::TimeFailed() {
    // A failure that arrives after a successful load needs no fallback.
    if (!initialized_) StartCoroutine(LocalDateNextFrame());
}

engine::Routine SeasonalProps::LocalDateNextFrame() {
    co_await engine::WaitNextFrame{};
    TimeReceived(std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()));
}

void SeasonalProps::TimeReceived(engine::DateTime time) {
    const auto date = SerializableDate::FromDateTime(time);
    LoadFor(date.month, date.day);
}

void SeasonalProps::LoadFor(int month, int day) {
    // Read only on entry, so setting the flag in the loop doesn't cut off the remaining paths and
    // entries. A date that makes nothing leaves it false, and a later reply may try again.
    if (initialized_) return;
    for (auto& entry : _timedResources) {
        if (!InSpan(entry.startDate, entry.endDate, month, day)) continue;
        for (auto& path : entry.resources) {
            auto made = engine::Engine::Current().scenes().Instantiate(path, transform());
            // A bad path costs only its own decoration; the loop goes on with the next.
            if (!made) {
                engine::Log::Warning(
                    "SeasonalProps \"{}\": _timedResources \"{}\": resources: \"{}\" is not an "
                    "object template ({}); skipped",
                    gameObject()->name(), entry.name, path, made.error());
                continue;
            }
            _loadedAssets.emplace_back(*made);
            initialized_ = true;
        }
    }
}
