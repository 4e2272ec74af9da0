#pragma once
// The short amount text of the currency counters: 999, 1.00K, 12.3K, 123K, 1.23M, 12.3M, 123M.
#include <string>

namespace Ashgrove {

std::string CurrencyValueText(int c);

}  // namespace Ashgrove
