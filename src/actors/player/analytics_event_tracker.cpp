/*
 * Turns the parameters set up as text into typed analytics values and sends them with the event.
 * Each successful conversion continues with the next parameter; whatever falls through is logged
 * and added as text, so no parameter is dropped.
 */
#include "actors/player/analytics_event_tracker.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/platform/analytics.h"

namespace {

// Succeeds only if the whole text is consumed. "4.5" read as int stops at the point and fails, as
// do an empty text, a leading space and a plus sign.
template <class T>
bool Read(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

void AnalyticsEventTracker::TriggerEvent() const {
    if (eventName.empty()) return;
    engine::Analytics::Parameters params;
    for (auto& p : parameters) {
        if (p.kind == "int") {
            int v = 0;
            if (Read(p.value, v)) {
                params.emplace_back(p.name, v);
                continue;
            }
        } else if (p.kind == "float") {
            float v = 0.0f;
            if (Read(p.value, v)) {
                params.emplace_back(p.name, v);
                continue;
            }
        } else if (p.kind == "bool") {
            // Only these exact lowercase spellings count; "True" or "1" is sent as text.
            if (p.value == "true" || p.value == "false") {
                params.emplace_back(p.name, p.value == "true");
                continue;
            }
        } else if (p.kind == "string") {
            params.emplace_back(p.name, p.value);
            continue;
        }
        // A kind that none of the branches knows ends up here too.
        engine::Log::Error("analytics event \"{}\": parameter \"{}\" is not a {}: \"{}\"; sent as text",
                           eventName, p.name, p.kind, p.value);
        params.emplace_back(p.name, p.value);
    }
    engine::Analytics::SendCustomEvent(eventName, params);
}
