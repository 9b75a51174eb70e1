#pragma once
// An analytics event set up in data: its name and fixed parameters, sent when triggered.
#include <string>
#include <vector>

#include "engine/core/archive.h"

struct AnalyticsParameter {
    std::string name;
    std::string kind = "string";  // "string", "int", "float" or "bool"
    std::string value;

    void Serialize(engine::Archive& a) {
        a("name", name);
        a("kind", kind);
        a("value", value);
    }
};

class AnalyticsEventTracker {
  public:
    std::string eventName;
    std::vector<AnalyticsParameter> parameters;

    // Sends the event; nothing when it has no name. A value that does not read as its kind is
    // logged and sent as text.
    void TriggerEvent() const;

    void Serialize(engine::Archive& a) {
        a("eventName", eventName);
        a("parameters", parameters);
    }
};
