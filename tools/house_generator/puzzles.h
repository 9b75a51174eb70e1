#pragma once
// The puzzle objects of the house: the atomic-lock pairs of the atomic doors (one lock on each
// face of the doorway, each with its stand and the ten popup triggers) and the lab lock beside
// the lab door with its lamps, panel states, blueprint, ceiling doors and abduction tube.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plan.h"

namespace house {

// A doorway as the door builder frames it: local +Z is the door's normal, +X runs along the
// wall; `hinge` is the local x side of the hinge jamb; `face` the distance from the doorway
// plane to the wall face the locks hang on.
struct PuzzleDoorway {
    std::string id;
    Vec3 at;
    double nx = 0, nz = 1;
    double width = 1;
    int hinge = -1;
    double face = 0.1;

    double yaw() const;
    Vec3 World(double x, double y, double z) const;
};

using NextId = std::function<int64_t()>;

// The two `ModuleObject_AtomicLock` of `door` (the door object's id) with lock number `number`,
// described by `atomic` (/atomic of the door description); appended to `out`. A stand that falls
// on one of `stairs` stands on its slope.
void AddAtomicLocks(const PuzzleDoorway& doorway, int64_t door, int number, const Json& atomic,
                    const std::vector<Stair>& stairs, const std::string& path, const NextId& id, Json& out);

// The lab lock and its scenery, described by `labLock` (/fixed/labLock); `doorLeft` and
// `doorRight` are the lab door's leaf objects.
Json LabLock(const Json& labLock, const std::string& path, int64_t doorLeft, int64_t doorRight,
             const NextId& id);

}  // namespace house
