#pragma once
// Names an audio event on a scene object, for components that start it (designer data).
#include <string>

#include "engine/core/component.h"

namespace engine {

class AudioEventEmitter final : public Component {
    ENGINE_TYPE(AudioEventEmitter, Component)
  public:
    const std::string& eventPath() const { return event_; }
    void setEventPath(std::string path) { event_ = std::move(path); }

    void Serialize(Archive& a) override;

  private:
    std::string event_;
};

}  // namespace engine
