#pragma once
// A generated house for the navigation tests and benchmarks: 3 floors of 4 x 2 rooms (6 m
// square), each doorway closed to the mesh by a blocker on "NavOnly" and joined by a door link
// (30 in all), stairs between the floors. Built into the current engine.
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"

namespace quarb_test {

struct NavBenchHouse {
    static constexpr int kFloors = 3, kCols = 4, kRows = 2;
    static constexpr float kRoom = 6.0f, kStorey = 3.0f, kWall = 0.2f, kDoor = 1.2f;

    struct Doorway {
        engine::GameObject* blocker = nullptr;
        engine::OffMeshLink* link = nullptr;
    };
    engine::NavMeshSurface* surface = nullptr;
    std::vector<Doorway> doorways;

    // A point inside room (col, row) of a floor, `u` and `v` from its low corner.
    static glm::vec3 InRoom(int floor, int col, int row, float u, float v) {
        return {col * kRoom + u, floor * kStorey, row * kRoom + v};
    }

    static NavBenchHouse Build() {
        NavBenchHouse h;
        const float w = kCols * kRoom, d = kRows * kRoom;
        // Stairs from floor f rise in room (0,0) on even floors and (3,1) on odd ones.
        auto stairRoom = [](int f) { return f % 2 == 0 ? std::pair{0, 0} : std::pair{kCols - 1, kRows - 1}; };
        for (int f = 0; f < kFloors; ++f) {
            float y = f * kStorey;
            bool hole = f > 0;
            auto [hc, hr] = f > 0 ? stairRoom(f - 1) : std::pair{0, 0};
            Slab(y, {0, 0, 0}, {w, 0, d}, hole, StairLo(hc, hr, f % 2 == 0), StairHi(hc, hr, f % 2 == 0));
            h.Wall(y, {0, 0, 0}, {w, 0, 0}, true, false);
            h.Wall(y, {0, 0, d}, {w, 0, d}, true, false);
            h.Wall(y, {0, 0, 0}, {0, 0, d}, false, false);
            h.Wall(y, {w, 0, 0}, {w, 0, d}, false, false);
            for (int i = 1; i < kCols; ++i)
                for (int j = 0; j < kRows; ++j)
                    h.Wall(y, {i * kRoom, 0, j * kRoom}, {i * kRoom, 0, (j + 1) * kRoom}, false, true);
            for (int i = 0; i < kCols; ++i)
                h.Wall(y, {i * kRoom, 0, kRoom}, {(i + 1) * kRoom, 0, kRoom}, true, true);
            if (f + 1 < kFloors) {
                auto [sc, sr] = stairRoom(f);
                glm::vec3 lo = StairLo(sc, sr, f % 2 == 1), hi = StairHi(sc, sr, f % 2 == 1);
                auto* go = engine::GameObject::Create("Stairs");
                go->setLayer(engine::Layers::NameToLayer("Ground"));
                go->transform()->setPosition(
                    {(lo.x + hi.x) * 0.5f, y + kStorey * 0.5f, (lo.z + hi.z) * 0.5f});
                go->transform()->setLocalScale({hi.x - lo.x, kStorey, hi.z - lo.z});
                go->AddComponent<engine::MeshCollider>()->setPrimitive("Stairs");
            }
        }
        auto* nav = engine::GameObject::Create("Navigation");
        h.surface = nav->AddComponent<engine::NavMeshSurface>();
        h.surface->layers() = {"Ground"};
        return h;
    }

  private:
    static engine::GameObject* Box(const char* name, glm::vec3 lo, glm::vec3 hi,
                                   const char* layer = "Ground") {
        auto* go = engine::GameObject::Create(name);
        go->setLayer(engine::Layers::NameToLayer(layer));
        go->transform()->setPosition((lo + hi) * 0.5f);
        go->AddComponent<engine::BoxCollider>()->setSize(hi - lo);
        return go;
    }

    // A slab whose top is at `y`, with an optional hole (stairwell) cut out of it.
    static void Slab(float y, glm::vec3 lo, glm::vec3 hi, bool hole, glm::vec3 hlo, glm::vec3 hhi) {
        float b = y - 0.2f;
        if (!hole) {
            Box("Slab", {lo.x, b, lo.z}, {hi.x, y, hi.z});
            return;
        }
        Box("Slab", {lo.x, b, lo.z}, {hi.x, y, hlo.z});
        Box("Slab", {lo.x, b, hhi.z}, {hi.x, y, hi.z});
        Box("Slab", {lo.x, b, hlo.z}, {hlo.x, y, hhi.z});
        Box("Slab", {hhi.x, b, hlo.z}, {hi.x, y, hhi.z});
    }

    // A wall along x (alongX) or z from `a` to `b` at height y, with a linked doorway in its middle.
    void Wall(float y, glm::vec3 a, glm::vec3 b, bool alongX, bool door) {
        float top = y + kStorey - 0.2f;
        float t = kWall * 0.5f;
        auto seg = [&](float from, float to, float y0, float y1) {
            if (to - from < 1e-3f) return;
            if (alongX)
                Box("Wall", {from, y0, a.z - t}, {to, y1, a.z + t});
            else
                Box("Wall", {a.x - t, y0, from}, {a.x + t, y1, to});
        };
        float from = alongX ? a.x : a.z, to = alongX ? b.x : b.z;
        if (!door) return seg(from, to, y, top);
        float mid = (from + to) * 0.5f;
        seg(from, mid - kDoor * 0.5f, y, top);
        seg(mid + kDoor * 0.5f, to, y, top);
        seg(mid - kDoor * 0.5f, mid + kDoor * 0.5f, y + 2.2f, top);
        glm::vec3 c = alongX ? glm::vec3(mid, y, a.z) : glm::vec3(a.x, y, mid);
        glm::vec3 across = alongX ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        glm::vec3 along = alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        Doorway dw;
        dw.blocker = Box("DoorwayBlocker", c - along * (kDoor * 0.5f) - across * 0.3f,
                         c + along * (kDoor * 0.5f) + across * 0.3f + glm::vec3(0, 2.2f, 0), "NavOnly");
        auto* go = engine::GameObject::Create("DoorLink");
        go->transform()->setPosition(c);
        dw.link = go->AddComponent<engine::OffMeshLink>();
        dw.link->setStartPoint(-across * 0.8f);
        dw.link->setEndPoint(across * 0.8f);
        doorways.push_back(dw);
    }

    // A stair 1.5 m wide against the room's west wall (east wall when `east`), clear of the doors.
    static glm::vec3 StairLo(int col, int row, bool east) {
        return {col * kRoom + (east ? 4.2f : 0.3f), 0, row * kRoom + 1.5f};
    }
    static glm::vec3 StairHi(int col, int row, bool east) {
        return {col * kRoom + (east ? 5.7f : 1.8f), 0, row * kRoom + 4.5f};
    }
};

}  // namespace quarb_test
