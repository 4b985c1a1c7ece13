#pragma once
// sin, cos and atan2 that give the same bits on every system. The C
// libraries differ in the last bit now and then (glibc and Windows' differ
// for about 1% of sinf's and 16% of atan2f's arguments), and one bit is
// enough for a run to take another turn: the rules and the bot use these.
// Computed in double with fdlibm's kernels (within 1 ulp), using only the
// operations IEEE 754 rounds exactly; a float argument gets a float result
// rounded from that.
namespace engine::pmath {

double sin(double x);
double cos(double x);
double atan2(double y, double x);

inline float sin(float x) { return static_cast<float>(sin(static_cast<double>(x))); }
inline float cos(float x) { return static_cast<float>(cos(static_cast<double>(x))); }
inline float atan2(float y, float x) {
  return static_cast<float>(atan2(static_cast<double>(y), static_cast<double>(x)));
}

}  // namespace engine::pmath
