/*
 * Covers the lookup of types by name at two levels. The first test fills a private registry from
 * hand-made entries and checks inheritance, creation and the refusal of a duplicate. The later
 * ones use the process-wide registry, directly and through AddComponent with a name, where a
 * refusal must return null and log its reason.
 */
#include "engine/core/type_registry.h"

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace {

using engine::TypeInfo;
using engine::TypeRegistry;

class Probe : public engine::Behaviour {
    ENGINE_TYPE(Probe, engine::Behaviour)
};

// The creator makes a Probe whatever the entry is called, which is enough to tell null from an
// object. Without creatable the create function stays empty, and Create then returns null.
TypeInfo Info(const char* name, const char* base, bool creatable = true) {
    TypeInfo t;
    t.name = name;
    t.base = base;
    if (creatable) t.create = [] { return std::unique_ptr<engine::Object>(new Probe()); };
    return t;
}

// A registry of its own: the process-wide one must stay free of the test's clashes.
TEST(TypeRegistryTest, FindsBasesCreatesAndRefusesASecondTypeOfOneName) {
    TypeRegistry reg;
    // The root names itself as its base, so a walk up the bases has to stop there.
    ASSERT_TRUE(reg.Register(Info("Object", "Object", false)).ok());
    ASSERT_TRUE(reg.Register(Info("Component", "Object", false)).ok());
    ASSERT_TRUE(reg.Register(Info("Probe", "Component")).ok());

    EXPECT_TRUE(reg.IsA("Probe", "Object"));
    EXPECT_TRUE(reg.IsA("Probe", "Probe"));
    EXPECT_FALSE(reg.IsA("Component", "Probe"));
    EXPECT_FALSE(reg.IsA("Unknown", "Object"));
    EXPECT_NE(reg.Create("Probe"), nullptr);
    EXPECT_EQ(reg.Create("Component"), nullptr);  // abstract
    EXPECT_EQ(reg.Create("Unknown"), nullptr);
    // Sorted by name, not in the order of registration.
    EXPECT_EQ(reg.Names(), (std::vector<std::string>{"Component", "Object", "Probe"}));
    EXPECT_TRUE(reg.errors().empty());

    // The second entry has another base and no creator. That makes it visible below which one was
    // kept: the base is still "Component" and Create still gives an object.
    auto clash = reg.Register(Info("Probe", "Object", false));
    ASSERT_FALSE(clash.ok());
    EXPECT_EQ(
        clash.error(),
        "type \"Probe\" is registered twice (based on \"Component\" and on \"Object\"); the first one is "
        "kept");
    // The refusal is both returned and stored, so a clash can be found later even if the caller
    // dropped the result.
    EXPECT_EQ(reg.errors(), (std::vector<std::string>{clash.error()}));
    EXPECT_EQ(reg.Find("Probe")->base, "Component");
    EXPECT_NE(reg.Create("Probe"), nullptr);
}

TEST(TypeRegistryTest, TheProcessRegistryHasNoClashes) {
    EXPECT_TRUE(TypeRegistry::Get().errors().empty());
}

class AddComponentByNameTest : public quarb_test::EngineTest {};

TEST_F(AddComponentByNameTest, ANameThatMakesNoComponentIsLogged) {
    struct Case {
        const char* type;
        const char* line;
    };
    // Four different reasons for a null result, each with its own log line that names both the
    // type and the object.
    const Case cases[] = {
        {"NoSuchType", "AddComponent(\"NoSuchType\") on \"Holder\": there is no type of that name"},
        {"GameObject", "AddComponent(\"GameObject\") on \"Holder\": it is not a component type"},
        {"Transform", "AddComponent(\"Transform\") on \"Holder\": every object has its one Transform"},
        {"Collider", "AddComponent(\"Collider\") on \"Holder\": the type cannot be created (abstract)"},
    };
    scenes().CreateScene("Test");
    auto* go = engine::GameObject::Create("Holder");
    for (const auto& c : cases) {
        engine::Log::StartCapture();
        EXPECT_EQ(go->AddComponent(c.type), nullptr) << c.type;
        EXPECT_TRUE(engine::Log::CapturedContains(c.line)) << c.type;
        engine::Log::StopCapture();
    }
    // A component type that can be created still works on the same object after the refusals.
    EXPECT_NE(go->AddComponent("CoroutineRunnerObject"), nullptr);
}

}  // namespace
