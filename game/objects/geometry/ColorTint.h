#pragma once
// Grading of a colour that is not drawn from the sheet (labels, rectangles):
// the base colour with alpha 255 through the colour manager's current blend.
#include <cstdint>

#include "engine/scene/Math.h"

namespace vexlo {

// The graded red, green and blue of (r, g, b); unchanged while there is no
// colour manager.
engine::Color3B tintThroughGrading(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// Whether the grading changed in this frame.
bool gradingChanged();

}  // namespace vexlo
