#pragma once
// Seasonal decorations: when the server's date lies in an entry's span, that entry's templates
// are made under this object. Without a server clock the local date answers on the next frame.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/date_time.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

class SeasonalProps : public engine::Behaviour {
    ENGINE_TYPE(SeasonalProps, engine::Behaviour)
  public:
    struct SerializableDate {
        int month = 1;
        int day = 1;
        // That month and day in the current year.
        engine::DateTime ToDateTime() const;
        static SerializableDate FromDateTime(engine::DateTime date);
        void Serialize(engine::Archive& a);
    };
    struct TimedResources {
        std::string name;
        SerializableDate startDate;
        SerializableDate endDate;
        std::vector<std::string> resources;
        void Serialize(engine::Archive& a);
    };

    std::vector<TimedResources> _timedResources;

    bool initialized() const { return initialized_; }
    const std::vector<engine::Ref<engine::GameObject>>& loadedAssets() const { return _loadedAssets; }

    // Whether month m, day d lies in the span from `start` to `end` (both ends included; across
    // the new year when the end month comes first). Out-of-range dates never match.
    static bool InSpan(const SerializableDate& start, const SerializableDate& end, int m, int d);
    void TimeReceived(engine::DateTime time);
    void LoadFor(int month, int day);

    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void TimeFailed();
    engine::Routine LocalDateNextFrame();

    std::vector<engine::Ref<engine::GameObject>> _loadedAssets;
    bool initialized_ = false;
};
