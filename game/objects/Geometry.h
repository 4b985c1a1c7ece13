#pragma once
// The geometry and colour value types and the free geometry functions.
#include "game/objects/Color4b.h"
#include "game/objects/Color4f.h"
#include "game/objects/GeometryFunctions.h"
#include "game/objects/Rect.h"
#include "game/objects/Size.h"
#include "game/objects/Vec2f.h"
