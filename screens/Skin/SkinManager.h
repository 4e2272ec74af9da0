#pragma once
// The skin catalogue lives with the match that dresses its snakes.
#include "gameplay/Skin/SkinManager.h"
