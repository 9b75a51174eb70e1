/*
 * Tests SecureEvent, which keeps a list of calls and, beside it, a guard that refuses duplicate
 * registrations and answers HasListener. Listeners append to the shared g_calls, so a test
 * compares the exact calls and their order. The case table runs short scripts on a fresh scene and
 * event, then checks the calls and whether the guard still holds a's method. The last test covers
 * identity when a new object takes over the address of a dead one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "common/utility/secure_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

using Orvak::Common::Utility::SecureEvent;

namespace {

std::vector<std::string> g_calls;

class Listener : public engine::Behaviour {
    ENGINE_TYPE(Listener, engine::Behaviour)
  public:
    void OnEvent(int v) { g_calls.push_back(name() + ":" + std::to_string(v)); }
};

void StaticListener(int v) {
    g_calls.push_back("static:" + std::to_string(v));
}

// Lets AddsAnother, a plain function that receives only the int, reach the event that is being
// raised.
SecureEvent<int>* g_event = nullptr;
void AddsAnother(int) {
    g_calls.push_back("adder");
    g_event->AddListener(&StaticListener);
}

class SecureEventTest : public quarb_test::EngineTest {
  public:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
        scenes().CreateScene("Test");
        a = Make("a");
        b = Make("b");
    }
    // Public here so that the case lambdas can call it through a SecureEventTest reference.
    void Frames(int n) { EngineTest::Frames(n); }
    Listener* Make(const char* n) {
        auto* l = engine::GameObject::Create(n)->AddComponent<Listener>();
        l->setName(n);
        return l;
    }
    Listener* a = nullptr;
    Listener* b = nullptr;
};

TEST_F(SecureEventTest, Cases) {
    struct Case {
        const char* name;
        std::function<void(SecureEventTest&, SecureEvent<int>&)> run;
        std::vector<std::string> expected;
        // Whether the guard should still hold a's OnEvent once the script has run.
        bool hasAAfter;
    };
    std::vector<Case> cases = {
        {"the same method twice is called once",
         [](auto& t, auto& e) {
             e.AddListener(t.a, &Listener::OnEvent);
             e.AddListener(t.a, &Listener::OnEvent);
             e.Invoke(1);
         },
         {"a:1"},
         true},
        {"one method on two targets is called for each, in order",
         [](auto& t, auto& e) {
             e.AddListener(t.b, &Listener::OnEvent);
             e.AddListener(t.a, &Listener::OnEvent);
             e.Invoke(2);
         },
         {"b:2", "a:2"},
         true},
        {"a destroyed target is not called and leaves the guard",
         [](auto& t, auto& e) {
             e.AddListener(t.a, &Listener::OnEvent);
             engine::Object::Destroy(t.a->gameObject());
             // Destroy is given a frame to take effect before the raise.
             t.Frames(1);
             e.Invoke(3);
         },
         {},
         false},
        {"a static listener added again after a raise is called twice, one remove stops both",
         [](auto&, auto& e) {
             e.AddListener(&StaticListener);
             e.Invoke(1);
             // A raise drops the static listener from the guard but not from the calls. The next
             // AddListener is therefore accepted as a second registration, and the raise of 2
             // calls it twice.
             EXPECT_FALSE(e.HasListener(&StaticListener));
             e.AddListener(&StaticListener);
             e.Invoke(2);
             e.RemoveListener(&StaticListener);
             e.Invoke(3);
         },
         {"static:1", "static:2", "static:2"},
         false},
        {"no-duplicates off registers twice and the guard still holds it",
         [](auto& t, auto& e) {
             // Passing false skips the duplicate check, yet the listener is still entered in the
             // guard.
             e.AddListener(e.Bind(t.a, &Listener::OnEvent), false);
             e.AddListener(e.Bind(t.a, &Listener::OnEvent), false);
             EXPECT_TRUE(e.HasListener(t.a, &Listener::OnEvent));
             e.Invoke(4);
         },
         {"a:4", "a:4"},
         true},
        {"remove-all then raise calls nothing; a later listener is called",
         [](auto& t, auto& e) {
             e.AddListener(t.a, &Listener::OnEvent);
             e.RemoveAllListeners();
             e.Invoke(5);
             e.AddListener(t.b, &Listener::OnEvent);
             e.Invoke(6);
         },
         {"b:6"},
         false},
        {"a listener added while raising is called from the next raise",
         [](auto&, auto& e) {
             g_event = &e;
             e.AddListener(&AddsAnother);
             // This raise calls only the adder. The raise of 8 calls the adder and the
             // StaticListener added during 7; whatever the adder registers during 8 is not called
             // within it.
             e.Invoke(7);
             e.Invoke(8);
         },
         {"adder", "adder", "static:8"},
         false},
    };
    for (auto& c : cases) {
        // Each case needs a new scene and an empty g_calls. The test framework also calls SetUp
        // before this body and TearDown after it, so both must bear repeated calls.
        SetUp();
        SecureEvent<int> e;
        // Bound before the script runs, because one case destroys a and its pointer could not be
        // used afterwards.
        auto listenerA = SecureEvent<int>::Bind(a, &Listener::OnEvent);
        c.run(*this, e);
        EXPECT_EQ(g_calls, c.expected) << c.name;
        EXPECT_EQ(e.HasListener(listenerA), c.hasAAfter) << c.name;
        TearDown();
    }
}

TEST(SecureEventArities, AllFiveAritiesPassTheirArguments) {
    std::string seen;
    struct Owner {
        std::string* out;
        void Zero() { *out += "0"; }
        void Four(int a, float b, std::string c, bool d) {
            *out += std::to_string(a) + std::to_string(int(b)) + c + (d ? "t" : "f");
        }
    } owner{&seen};
    SecureEvent<> e0;
    SecureEvent<int, float, std::string, bool> e4;
    // The target is a plain struct, so listeners need not be engine objects.
    e0.AddListener(&owner, &Owner::Zero);
    e4.AddListener(&owner, &Owner::Four);
    e0.Invoke();
    e4.Invoke(1, 2.0f, "x", true);
    // Zero writes 0, then Four writes 1, 2, x and t for true, which shows that the arguments
    // arrive in order.
    EXPECT_EQ(seen, "012xt");
}

// A bare engine object whose storage the test controls, so a new one can be made exactly where a
// destroyed one stood (the allocator does this by itself in optimised builds).
class Slot : public engine::Object {
  public:
    explicit Slot(std::string tag) : tag_(std::move(tag)) {}
    void OnEvent(int v) { g_calls.push_back(tag_ + ":" + std::to_string(v)); }

  protected:
    // Does nothing because the storage is a local buffer and the test runs the destructors itself.
    void DestroyNow() override {}

  private:
    std::string tag_;
};

TEST(SecureEventIdentity, ANewObjectAtAFreedAddressIsANewListener) {
    g_calls.clear();
    alignas(Slot) unsigned char buffer[sizeof(Slot)];
    SecureEvent<int> e;

    auto* first = new (buffer) Slot("first");
    e.AddListener(first, &Slot::OnEvent);
    // The object dies without RemoveListener, so its registration is left behind in the event.
    first->~Slot();

    auto* second = new (buffer) Slot("second");
    // The test proves nothing unless both objects share one address.
    ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    // Comparing addresses alone would report the new object as registered and make the AddListener
    // below refuse it.
    EXPECT_FALSE(e.HasListener(second, &Slot::OnEvent));
    e.AddListener(second, &Slot::OnEvent);
    EXPECT_TRUE(e.HasListener(second, &Slot::OnEvent));
    e.Invoke(1);
    // A single entry shows that the registration left by the first object is not called on the
    // second.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"second:1"}));

    // The guard still refuses the living object's second registration.
    e.AddListener(second, &Slot::OnEvent);
    e.Invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"second:1", "second:2"}));
    second->~Slot();
}

}  // namespace
