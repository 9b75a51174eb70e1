/*
 * Merges property bags and writes them as debug text. ToString starts a recursive Write that goes
 * through the ten maps in a fixed order, and the helpers in between format one entry or one titled
 * section each. Nested bags are written by the same Write, with a shared stack of the bags in
 * progress that stops a bag holding itself from recursing without end.
 */
#include "networking/network_object.h"

#include <algorithm>

#include "engine/text/format.h"

namespace Orvak::Common::GenericNetworking {

void NetworkObject::CombineWithNetworkObject(const NetworkObjectPtr& objectToAdd, bool overrideValues) {
    if (objectToAdd) CombineWithNetworkObject(*objectToAdd, overrideValues);
}

void NetworkObject::CombineWithNetworkObject(const NetworkObject& objectToAdd, bool overrideValues) {
    bools.Merge(objectToAdd.bools, overrideValues);
    ints.Merge(objectToAdd.ints, overrideValues);
    floats.Merge(objectToAdd.floats, overrideValues);
    strings.Merge(objectToAdd.strings, overrideValues);
    // The merge is one level deep: with `overrideValues`, a nested bag under an existing key is
    // replaced by the other bag's handle, and the two bags' contents are not combined. The arrays
    // below behave the same way.
    networkObjects.Merge(objectToAdd.networkObjects, overrideValues);
    boolArrays.Merge(objectToAdd.boolArrays, overrideValues);
    intArrays.Merge(objectToAdd.intArrays, overrideValues);
    floatArrays.Merge(objectToAdd.floatArrays, overrideValues);
    stringArrays.Merge(objectToAdd.stringArrays, overrideValues);
    networkObjectArrays.Merge(objectToAdd.networkObjectArrays, overrideValues);
}

namespace {

using engine::text::Format;

std::string Text(bool v) {
    return v ? "True" : "False";
}
std::string Text(int32_t v) {
    return Format::Integer(v);
}
std::string Text(float v) {
    return Format::Number(v);
}
// Returns its argument by reference, so the result is valid just as long as the string passed in.
const std::string& Text(const std::string& v) {
    return v;
}

// ["key", value]
void Plain(std::string& out, const std::string& key, const std::string& value) {
    out += "[\"" + key + "\", " + value + "] ";
}
// ["key", "value"]
void Quoted(std::string& out, const std::string& key, const std::string& value) {
    out += "[\"" + key + "\", \"" + value + "\"] ";
}
// ["key", "element"],
void Element(std::string& out, const std::string& key, const std::string& element) {
    out += "[\"" + key + "\", \"" + element + "\"], ";
}

// Writes the title once and then lets `item` write each entry. An empty map leaves no trace, not
// even its title.
template <class V, class F>
void Section(std::string& out, const char* title, const NetworkObjectMap<V>& map, F&& item) {
    if (map.empty()) return;
    out += title;
    for (auto& [key, value] : map)
        item(key, value);
}

template <class A>
void ArraySection(std::string& out, const char* title, const NetworkObjectMap<A>& map) {
    Section(out, title, map, [&](const std::string& key, const A& array) {
        // A null array is skipped here, after Section has written the title, so a map holding
        // nothing but null arrays gives a bare title. An array's key is repeated for each element.
        if (!array) return;
        for (const auto& element : *array)
            Element(out, key, Text(static_cast<typename A::element_type::value_type>(element)));
    });
}

}  // namespace

std::string NetworkObject::ToString() const {
    std::string out;
    // Holds the chain of bags from the outermost to the one being written, not every bag seen so
    // far.
    std::vector<const NetworkObject*> open;
    Write(out, open);
    return out;
}

void NetworkObject::Write(std::string& out, std::vector<const NetworkObject*>& open) const {
    open.push_back(this);
    auto nested = [&](const NetworkObjectPtr& bag) -> std::string {
        if (!bag) return {};
        // Compares addresses, so equal but separate bags are both written. A bag reached twice
        // side by side is also written twice; just a bag inside itself, directly or through
        // others, becomes "...".
        if (std::find(open.begin(), open.end(), bag.get()) != open.end()) return "...";
        std::string text;
        bag->Write(text, open);
        return text;
    };
    Section(out, "Bools: ", bools, [&](const std::string& k, bool v) { Plain(out, k, Text(v)); });
    Section(out, "Ints: ", ints, [&](const std::string& k, int32_t v) { Plain(out, k, Text(v)); });
    Section(out, "Floats: ", floats, [&](const std::string& k, float v) { Plain(out, k, Text(v)); });
    Section(out, "Strings: ", strings,
            [&](const std::string& k, const std::string& v) { Quoted(out, k, v); });
    // The nested text goes between quotes without escaping: a bag with int hp = 5 under the key
    // "stats" gives ["stats", "Ints: ["hp", 5] "].
    Section(out, "Network Objects: ", networkObjects,
            [&](const std::string& k, const NetworkObjectPtr& v) { Quoted(out, k, nested(v)); });
    ArraySection(out, "Bool Arrays: ", boolArrays);
    ArraySection(out, "Int Arrays: ", intArrays);
    ArraySection(out, "Float Arrays: ", floatArrays);
    ArraySection(out, "String Arrays: ", stringArrays);
    Section(out, "Network Object Arrays: ", networkObjectArrays,
            [&](const std::string& k, const NetworkObjectArray& array) {
                if (!array) return;
                for (auto& element : *array)
                    Element(out, k, nested(element));
            });
    // Pairs with the push at the top; without it a sibling that shares this bag would be taken for
    // a cycle.
    open.pop_back();
}

}  // namespace Orvak::Common::GenericNetworking
