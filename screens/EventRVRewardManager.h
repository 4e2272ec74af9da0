#pragma once
// The random-reward table of the event result screen lives with the result screens.
#include "screens/Result/EventRVRewardManager.h"
