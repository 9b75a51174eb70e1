#pragma once
// A typed property bag: ten maps from string keys to values of ten kinds, the shape of every
// piece of shared state. Nested bags and arrays are held by shared handle, so merging or
// copying a bag shares them and a change through one holder shows through all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "networking/network_events.h"
#include "networking/network_object_map.h"

namespace Orvak::Common::GenericNetworking {

class NetworkObject {
  public:
    using BoolArray = std::shared_ptr<std::vector<bool>>;
    using IntArray = std::shared_ptr<std::vector<int32_t>>;
    using FloatArray = std::shared_ptr<std::vector<float>>;
    using StringArray = std::shared_ptr<std::vector<std::string>>;
    using NetworkObjectArray = std::shared_ptr<std::vector<NetworkObjectPtr>>;

    NetworkObjectMap<bool> bools;
    NetworkObjectMap<int32_t> ints;
    NetworkObjectMap<float> floats;
    NetworkObjectMap<std::string> strings;
    NetworkObjectMap<NetworkObjectPtr> networkObjects;
    NetworkObjectMap<BoolArray> boolArrays;
    NetworkObjectMap<IntArray> intArrays;
    NetworkObjectMap<FloatArray> floatArrays;
    NetworkObjectMap<StringArray> stringArrays;
    NetworkObjectMap<NetworkObjectArray> networkObjectArrays;

    // Adds the keys this bag lacks, map by map in the order above; existing keys take the new
    // value only with `overrideValues`. No bag to add changes nothing.
    void CombineWithNetworkObject(const NetworkObjectPtr& objectToAdd, bool overrideValues);
    void CombineWithNetworkObject(const NetworkObject& objectToAdd, bool overrideValues);

    // The debug text form. A bag that is already being written (one that holds itself) is
    // written as "..."; a missing nested bag or array is written as empty.
    std::string ToString() const;

  private:
    void Write(std::string& out, std::vector<const NetworkObject*>& open) const;
};

}  // namespace Orvak::Common::GenericNetworking
