#include "common/utility/enableable_value.h"

#include <algorithm>

namespace Orvak::Common::Utility {

EnableableValue::~EnableableValue() {
    // Tokens may outlive the value; they must not call back into it.
    for (auto& d : _currentEnablers)
        d->destroyEvent.RemoveListener(this, &EnableableValue::EnablerDestroyed);
}

std::shared_ptr<Enabler> EnableableValue::AddEnabler(const std::string& label) {
    auto d = std::make_shared<Enabler>(label);
    _currentEnablers.push_back(d);
    d->destroyEvent.AddListener(this, &EnableableValue::EnablerDestroyed);
    return d;
}

void EnableableValue::EnablerDestroyed(Enabler* disabler) {
    auto it = std::find_if(_currentEnablers.begin(), _currentEnablers.end(),
                           [&](auto& d) { return d.get() == disabler; });
    if (it == _currentEnablers.end()) return;
    auto keep = *it;  // the token stays alive until its event has finished
    (*it)->destroyEvent.RemoveListener(this, &EnableableValue::EnablerDestroyed);
    _currentEnablers.erase(it);
}

std::string EnableableValue::ToString() const {
    std::string s;
    for (auto& d : _currentEnablers)
        s += d->ToString() + ", ";
    return s;
}

}  // namespace Orvak::Common::Utility
