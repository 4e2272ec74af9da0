/*
 * Shortens an amount by magnitude, with fewer decimals as it grows: 1234 gives 1.23K and 12345
 * gives 12.3K. Negative amounts take the first branch and are written in full.
 */
#include "screens/Currency/CurrencyText.h"

#include "engine/core/Format.h"

namespace Ashgrove {

std::string CurrencyValueText(int c) {
    if (c < 1000) return engine::Format("{0:0}", c);
    if (c <= 9999) return engine::Format("{0:0.00}K", static_cast<float>(c) / 1000.0f);
    if (c <= 99999) return engine::Format("{0:0.0}K", static_cast<float>(c) / 1000.0f);
    // Integer division drops the remainder, so 999999 gives 999K, not 1000K.
    if (c <= 999999) return engine::Format("{0:0}K", c / 1000);
    if (c <= 9999999) return engine::Format("{0:0.00}M", static_cast<float>(c) / 1000000.0f);
    if (c <= 99999999) return engine::Format("{0:0.0}M", static_cast<float>(c) / 1000000.0f);
    return engine::Format("{0:0}M", c / 1000000);
}

}  // namespace Ashgrove
