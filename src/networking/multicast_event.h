#pragma once
// A multicast event without the duplicate guard: every registration is called, one listener
// added twice is called twice. Listeners of destroyed engine objects are skipped, as with
// SecureEvent, whose list and binding it shares.
#include "common/utility/secure_event.h"

namespace Orvak::Common::GenericNetworking {

template <class... Args>
class MulticastEvent : private Utility::SecureEventBase<Args...> {
    using Base = Utility::SecureEventBase<Args...>;

  public:
    using Listener = typename Base::Listener;
    using Base::Bind;
    using Base::Invoke;
    using Base::registrationCount;
    using Base::RemoveAllListeners;
    using Base::RemoveListener;

    void AddListener(const Listener& l) { Base::AddListener(l, false); }
    template <class T, class R, class... P>
    void AddListener(T* target, R (T::*fn)(P...)) {
        AddListener(Base::Bind(target, fn));
    }
    void AddListener(void (*fn)(Args...)) { AddListener(Base::Bind(fn)); }
};

}  // namespace Orvak::Common::GenericNetworking
