#pragma once
// UI images draw the renderer's sprite asset.
#include "engine/render/Sprite.h"
