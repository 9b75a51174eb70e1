#pragma once
// A switch that is on while somebody holds an enabler token.
#include <memory>
#include <string>
#include <vector>

#include "common/utility/enabler.h"

namespace Orvak::Common::Utility {

class EnableableValue {
  public:
    EnableableValue() = default;
    ~EnableableValue();
    EnableableValue(const EnableableValue&) = delete;
    EnableableValue& operator=(const EnableableValue&) = delete;

    // The caller keeps the token and calls its Destroy() to lift it.
    std::shared_ptr<Enabler> AddEnabler(const std::string& label = "");

    bool enabled() const { return !_currentEnablers.empty(); }
    bool disabled() const { return !enabled(); }
    explicit operator bool() const { return enabled(); }
    size_t count() const { return _currentEnablers.size(); }
    std::string ToString() const;

  private:
    void EnablerDestroyed(Enabler* enabler);

    // In the order they were added, so ToString is stable.
    std::vector<std::shared_ptr<Enabler>> _currentEnablers;
};

}  // namespace Orvak::Common::Utility
