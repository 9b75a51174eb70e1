#pragma once
// A labelled token held by a counted switch; destroying it tells its holders to drop it.
#include <string>

#include "common/utility/secure_event.h"

namespace Orvak::Common::Utility {

class Enabler;

class EnablerEvent : public SecureEvent<Enabler*> {};

class Enabler {
  public:
    explicit Enabler(std::string label = "") : _label(std::move(label)) {}
    Enabler(const Enabler&) = delete;
    Enabler& operator=(const Enabler&) = delete;

    EnablerEvent destroyEvent;

    const std::string& label() const { return _label; }
    void Destroy() { destroyEvent.Invoke(this); }
    std::string ToString() const { return "Enabler[" + _label + "]"; }

  private:
    std::string _label;
};

}  // namespace Orvak::Common::Utility
