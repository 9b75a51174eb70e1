#pragma once
// A data asset holding one value of T, editable only when marked so, with a deep copy through
// its JSON form. Derived asset types name T: class Foo : public Prototype<FooData> {...}.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/archive.h"
#include "engine/core/asset.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace Orvak::Common::Utility {

template <class T>
class Prototype : public engine::Asset {
  public:
    // Not a registered type of its own: derived assets read as direct kinds of Asset.
    using Super = engine::Asset;
    using Callback = std::function<void(const T&)>;

    std::vector<Callback> DataChanged;
    std::vector<Callback> DataLoaded;

    const T* Data() const { return _data ? &*_data : nullptr; }
    bool editable() const { return _editable; }
    void setEditable(bool editable) { _editable = editable; }

    // Ignored unless editable.
    void SetData(const T& data) {
        if (!_editable) return;
        _data = data;
        for (auto& cb : std::vector<Callback>(DataChanged))
            if (cb) cb(*_data);
    }

    bool IsNull() const { return !_data.has_value(); }
    void ClearData() { _data.reset(); }

    // A deep copy made from the JSON form; a default T when there is no data.
    T Clone() const {
        T copy{};
        if (!_data) return copy;
        engine::Json j = engine::ToJsonRecord(const_cast<T&>(*_data));
        std::vector<std::string> errors;
        std::optional<engine::AssetResolver> resolver;
        if (engine::Engine::HasCurrent()) resolver.emplace(engine::Engine::Current().assets(), &errors);
        engine::Archive a(j, path(), "/_data", resolver ? &*resolver : nullptr, &errors);
        copy.Serialize(a);
        for (auto& e : errors)
            engine::Log::Error("Prototype clone: {}", e);
        return copy;
    }

    std::string SerializeToJson() const {
        if (!_data) return "null";
        return engine::ToJsonRecord(const_cast<T&>(*_data)).dump();
    }

    void OnDataLoaded() {
        if (!_data) return;
        for (auto& cb : std::vector<Callback>(DataLoaded))
            if (cb) cb(*_data);
    }

    void Serialize(engine::Archive& a) override {
        Super::Serialize(a);
        if (a.reading()) {
            if (a.readNode() && a.readNode()->is_object() && a.readNode()->contains("_data")) {
                T value{};
                a("_data", value);
                _data = std::move(value);
            }
        } else if (_data) {
            a("_data", *_data);
        }
        a("_editable", _editable);
    }

  private:
    std::optional<T> _data;
    bool _editable = false;
};

}  // namespace Orvak::Common::Utility
