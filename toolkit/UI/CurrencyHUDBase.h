#pragma once
// The animated counter of a 32-bit currency amount (coins, gems, event currency).
//
//     class CoinHUD : public Korvane::UI::CurrencyHUDBase {
//         int GetCurrencyValue_FromUserData() override { return User::Coin(); }
//         void RegistEvent(ValueCallback cb) override { token_ = User::OnCoinChanged.Add(cb); }
//         void UnregistEvent() override { User::OnCoinChanged.Remove(token_); }
//         ...
//     };
//
// Icons per gain: clamp(round(0.8 x gain), 1, 30) by default; the count-up lasts at least 0.25 s.
#include <list>
#include <string>

#include "engine/core/Format.h"
#include "engine/math/Mathf.h"
#include "toolkit/UI/CurrencyHUDCore.h"

namespace Korvane::UI {

struct IntCurrencyTraits {
    using Value = int;
    using Part = float;
    static int IconCount(int gain, float perValue) { return engine::Mathf::RoundToInt(perValue * static_cast<float>(gain)); }
    // `progress` is already clamped to 0..1.
    static float Counted(int gain, float progress) { return progress * static_cast<float>(gain); }
    template <class Obtains>
    static int Shown(int value, const Obtains& obtains) {
        double sum = value;
        for (const auto& o : obtains) sum += o.Current;
        const double r = engine::RoundHalfEven(sum);
        if (r <= 0) return 0;
        return r >= 2147483647.0 ? 2147483647 : static_cast<int>(r);
    }
    static std::string ToText(int value) { return engine::Format("{0:0}", value); }
};

class CurrencyHUDBase : public detail::CurrencyHUD<IntCurrencyTraits> {};

}  // namespace Korvane::UI
