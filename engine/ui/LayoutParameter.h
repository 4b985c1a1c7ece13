#pragma once
// How a widget sits in a vertical or horizontal layout: the space kept free
// around it and where it goes across the layout's direction.
namespace engine {

struct Margin {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  constexpr bool operator==(const Margin&) const = default;
};

// Across the layout: a vertical layout reads Left / CenterHorizontal / Right,
// a horizontal one Top / CenterVertical / Bottom. None = left (vertical) or
// top (horizontal).
enum class Gravity { None, Left, CenterHorizontal, Right, Top, CenterVertical, Bottom };

struct LayoutParameter {
  Margin margin;
  Gravity gravity = Gravity::None;
  constexpr bool operator==(const LayoutParameter&) const = default;
};

}  // namespace engine
