#pragma once
// A switch that is on while nobody holds a disabler token.
#include <memory>
#include <string>
#include <vector>

#include "common/utility/disabler.h"

namespace Orvak::Common::Utility {

class DisableableValue {
  public:
    DisableableValue() = default;
    ~DisableableValue();
    DisableableValue(const DisableableValue&) = delete;
    DisableableValue& operator=(const DisableableValue&) = delete;

    // The caller keeps the token and calls its Destroy() to lift it.
    std::shared_ptr<Disabler> AddDisabler(const std::string& label = "");

    bool enabled() const { return _currentDisablers.empty(); }
    bool disabled() const { return !enabled(); }
    explicit operator bool() const { return enabled(); }
    size_t count() const { return _currentDisablers.size(); }
    std::string ToString() const;

  private:
    void DisablerDestroyed(Disabler* disabler);

    // In the order they were added, so ToString is stable.
    std::vector<std::shared_ptr<Disabler>> _currentDisablers;
};

}  // namespace Orvak::Common::Utility
