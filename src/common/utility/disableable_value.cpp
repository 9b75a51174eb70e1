#include "common/utility/disableable_value.h"

#include <algorithm>

namespace Orvak::Common::Utility {

DisableableValue::~DisableableValue() {
    // Tokens may outlive the value; they must not call back into it.
    for (auto& d : _currentDisablers)
        d->destroyEvent.RemoveListener(this, &DisableableValue::DisablerDestroyed);
}

std::shared_ptr<Disabler> DisableableValue::AddDisabler(const std::string& label) {
    auto d = std::make_shared<Disabler>(label);
    _currentDisablers.push_back(d);
    d->destroyEvent.AddListener(this, &DisableableValue::DisablerDestroyed);
    return d;
}

void DisableableValue::DisablerDestroyed(Disabler* disabler) {
    auto it = std::find_if(_currentDisablers.begin(), _currentDisablers.end(),
                           [&](auto& d) { return d.get() == disabler; });
    if (it == _currentDisablers.end()) return;
    auto keep = *it;  // the token stays alive until its event has finished
    (*it)->destroyEvent.RemoveListener(this, &DisableableValue::DisablerDestroyed);
    _currentDisablers.erase(it);
}

std::string DisableableValue::ToString() const {
    std::string s;
    for (auto& d : _currentDisablers)
        s += d->ToString() + ", ";
    return s;
}

}  // namespace Orvak::Common::Utility
