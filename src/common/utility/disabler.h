#pragma once
// A labelled token held by a counted switch; destroying it tells its holders to drop it.
#include <string>

#include "common/utility/secure_event.h"

namespace Orvak::Common::Utility {

class Disabler;

class DisablerEvent : public SecureEvent<Disabler*> {};

class Disabler {
  public:
    explicit Disabler(std::string label = "") : _label(std::move(label)) {}
    Disabler(const Disabler&) = delete;
    Disabler& operator=(const Disabler&) = delete;

    DisablerEvent destroyEvent;

    const std::string& label() const { return _label; }
    void Destroy() { destroyEvent.Invoke(this); }
    std::string ToString() const { return "Disabler[" + _label + "]"; }

  private:
    std::string _label;
};

}  // namespace Orvak::Common::Utility
