#pragma once
// A value with a changed flag: set on construction and on every different value, cleared by Confirm.
//
//   BufferedValue<int> score(0);
//   score.SetValue(10);
//   if (score.IsChanged) label->SetText(ToString(score.Confirm()));
#include <string>

#include "engine/core/Format.h"

namespace Korvane::Util {

template <class T>
class BufferedValue {
public:
    T value{};
    bool IsChanged = false;

    BufferedValue() = default;
    explicit BufferedValue(T v) : value(std::move(v)), IsChanged(true) {}

    const T& Value() const { return value; }
    // An equal value changes nothing.
    void SetValue(const T& v) {
        if (v == value) return;
        value = v;
        IsChanged = true;
    }
    T Confirm() {
        IsChanged = false;
        return value;
    }
    // "{value}, {IsChanged}", e.g. "5, True".
    std::string ToString() const { return engine::Format("{0}, {1}", value, IsChanged); }
};

}  // namespace Korvane::Util
