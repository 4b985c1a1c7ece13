#pragma once
// The geometry and colour value types and the free geometry functions.
#include "game/objects/geometry/Color4b.h"
#include "game/objects/geometry/Color4f.h"
#include "game/objects/geometry/GeometryFunctions.h"
#include "game/objects/geometry/Rect.h"
#include "game/objects/geometry/Size.h"
#include "game/objects/geometry/Vec2f.h"
