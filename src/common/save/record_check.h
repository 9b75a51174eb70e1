#pragma once
// Checks of a record just read from storage. A stored value that its field cannot take is
// replaced by the field's default, with one log line naming the record and the field; the rest
// of the record stays. A record type opts in with `void Check(RecordCheck&)`, which its chunk
// runs after every load.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/log.h"

class RecordCheck {
  public:
    explicit RecordCheck(std::string record) : _record(std::move(record)) {}

    // `value` outside lo..hi, or a float that is not a number, becomes `fallback`.
    template <class T>
    void Range(std::string_view field, T& value, T lo, T hi, T fallback) {
        if (value >= lo && value <= hi) return;  // false for NaN
        Replace(field, value, fmt::format("is out of range ({} to {})", Text(lo), Text(hi)), fallback);
    }
    // `value` becomes `fallback` unless `valid`; `what` says what is wrong with the stored value.
    template <class T>
    void Require(std::string_view field, T& value, bool valid, std::string_view what, T fallback) {
        if (!valid) Replace(field, value, what, fallback);
    }
    // A field the reader could not take (it kept its default); `problem` says why.
    void Replaced(std::string_view field, std::string_view problem);

    // How many fields took their defaults.
    int replaced() const { return _replaced; }
    const std::string& record() const { return _record; }

  private:
    template <class T>
    static auto Text(const T& v) {
        if constexpr (std::is_enum_v<T>)
            return static_cast<std::underlying_type_t<T>>(v);
        else
            return v;
    }
    template <class T>
    void Replace(std::string_view field, T& value, std::string_view what, T fallback) {
        Replaced(field, fmt::format("{} {}; the default {} applies", Text(value), what, Text(fallback)));
        value = fallback;
    }

    std::string _record;
    int _replaced = 0;
};
