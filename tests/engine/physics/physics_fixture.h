/*
 * Each test gets its own engine, built in SetUp and destroyed in TearDown, so objects and
 * colliders do not leak from one test to the next. The shape helpers all go through one function
 * that creates and places the object, then add a single collider and size it. They hand back raw
 * pointers that the tests do not delete. A derived fixture has to call this SetUp before it places
 * anything, because creating objects needs the running engine.
 */
#pragma once
// A fresh headless engine with a physics world, and helpers to place colliders.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/math/quat.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

namespace engine::test {

class PhysicsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineConfig c;
        c.dataDir = QUARB_SOURCE_DIR "/data";
        c.loadAssets = false;
        engine_ = std::make_unique<Engine>(c);
        auto s = engine_->Init();
        // A failed start is a fatal failure, so gtest skips the test body instead of running it
        // without an engine.
        ASSERT_TRUE(s.ok()) << s.error();
        PhysicsWorld::Get();
    }
    void TearDown() override { engine_.reset(); }

    // L gives a layer's index, M a mask with bits for the named layers. Queries take the mask, so
    // an index has to be shifted (1u << index) before it is used there.
    static int L(const char* name) { return Layers::NameToLayer(name); }
    static uint32_t M(std::initializer_list<std::string> names) { return Layers::GetMask(names); }

    // Position, rotation and layer are set before the caller adds a collider, so the collider is
    // attached to an object already in place. Angles are in degrees.
    GameObject* Make(const std::string& name, const glm::vec3& pos, const char* layer = "Default",
                     const glm::vec3& euler = glm::vec3(0.0f)) {
        auto* go = GameObject::Create(name);
        go->transform()->setPosition(pos);
        go->transform()->setRotation(Quat::Euler(euler));
        go->setLayer(L(layer));
        return go;
    }
    // The size is the full edge length, unlike the half extents that box casts and overlaps take:
    // a size of 1 matches a half extent of 0.5.
    BoxCollider* Box(const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                     const char* layer = "Default", bool trigger = false,
                     const glm::vec3& euler = glm::vec3(0.0f)) {
        auto* b = Make(name, pos, layer, euler)->AddComponent<BoxCollider>();
        b->setSize(size);
        b->setIsTrigger(trigger);
        return b;
    }
    SphereCollider* Sphere(const std::string& name, const glm::vec3& pos, float r,
                           const char* layer = "Default", bool trigger = false) {
        auto* s = Make(name, pos, layer)->AddComponent<SphereCollider>();
        s->setRadius(r);
        s->setIsTrigger(trigger);
        return s;
    }
    // The height includes both round caps: at height 2 and centre y 1 the capsule spans y 0 to 2.
    CapsuleCollider* Capsule(const std::string& name, const glm::vec3& pos, float r, float h,
                             const char* layer = "Default") {
        auto* c = Make(name, pos, layer)->AddComponent<CapsuleCollider>();
        c->setRadius(r);
        c->setHeight(h);
        return c;
    }
    // The mesh gets its dimensions from the object's scale; a ramp scaled to {4, 1, 2.75} rises 1
    // over 2.75.
    MeshCollider* Mesh(const std::string& name, const std::string& primitive, const glm::vec3& pos,
                       const glm::vec3& scale, const char* layer = "Default",
                       const glm::vec3& euler = glm::vec3(0.0f)) {
        auto* go = Make(name, pos, layer, euler);
        go->transform()->setLocalScale(scale);
        auto* m = go->AddComponent<MeshCollider>();
        m->setPrimitive(primitive);
        return m;
    }

    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::test
