#pragma once
// One map of a property bag: string keys to values, enumerated in the order the keys were first
// added, so merges and text forms come out the same on every peer.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Orvak::Common::GenericNetworking {

template <class V>
class NetworkObjectMap {
  public:
    using Entry = std::pair<std::string, V>;

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool ContainsKey(const std::string& key) const { return index_.count(key) > 0; }
    V* Find(const std::string& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const std::string& key) const { return const_cast<NetworkObjectMap*>(this)->Find(key); }

    // Sets the value of an existing key, or adds the key at the end.
    void Set(const std::string& key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }
    // The value of the key, added with a default value when absent.
    V& operator[](const std::string& key) {
        if (!ContainsKey(key)) Set(key, V{});
        return *Find(key);
    }
    // Adds every key of `other` this map lacks; existing keys take the new value only when
    // `overrideValues` is set. Values are copied as they are (shared handles stay shared).
    void Merge(const NetworkObjectMap& other, bool overrideValues) {
        if (&other == this) return;
        for (auto& [key, value] : other.entries_) {
            if (V* v = Find(key)) {
                if (overrideValues) *v = value;
            } else {
                Set(key, value);
            }
        }
    }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace Orvak::Common::GenericNetworking
