/*
 * Computes sine, cosine and arc tangent from fixed polynomials, with no shared state. sin and cos
 * send small arguments straight to a kernel; larger ones go through reduce, whose quarter-turn
 * number picks the kernel and the sign for the remainder. atan2 settles NaN, infinities and zeros
 * first, then takes atan of |y/x| and moves the angle to the right quadrant. The result's last
 * bits depend on the order of operations as written, so regrouping a sum that is equal on paper
 * can change them.
 */
#include "engine/base/PortableMath.h"

#include <cmath>

namespace engine::pmath {
namespace {

// fdlibm's kernels on [-pi/4, pi/4].
double kernelSin(double x) {
  constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                   S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                   S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
  const double z = x * x;
  const double v = z * x;
  const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
  // x is added last, so the rounding of the small correction terms barely touches the result.
  return x + v * (S1 + z * r);
}

double kernelCos(double x) {
  constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                   C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                   C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
  const double z = x * x;
  const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
  const double hz = 0.5 * z;
  const double w = 1.0 - hz;
  // On paper (1.0 - w) - hz is zero; in floating point it is the part lost when 1.0 - hz was
  // rounded. Simplifying it away would cost accuracy.
  return w + (((1.0 - w) - hz) + z * r);
}

// x = n * pi/2 + r, |r| <= pi/4 (about), with pi/2 in three parts so that
// n * part 1 is exact. Arguments this far out are never angles in the game;
// beyond them fmod (exact by IEEE 754) brings them in first.
int reduce(double x, double& r) {
  constexpr double kInvPio2 = 6.36619772367581382433e-01;
  constexpr double kPio2_1 = 1.57079632673412561417e+00;   // the first 33 bits
  constexpr double kPio2_2 = 6.07710050630396597660e-11;   // the next 33
  constexpr double kPio2_3 = 2.02226624871116645580e-21;   // the rest
  constexpr double kTwoPi = 6.28318530717958647693e+00;
  // Up to 1e6, n stays below 636,620, which fits in 20 bits; with the 33 bits of kPio2_1 the
  // product fits a double's 53.
  if (std::fabs(x) > 1.0e6) x = std::fmod(x, kTwoPi);
  // For x = 2, x * kInvPio2 is about 1.273, so n = 1 and r is about 0.4292; sin then returns
  // kernelCos(r), about 0.909.
  const double n = std::nearbyint(x * kInvPio2);
  r = ((x - n * kPio2_1) - n * kPio2_2) - n * kPio2_3;
  // The mask also works for negative n: -1 & 3 is 3, so sin(-pi/2) takes the last case and gives
  // -cos(0) = -1.
  return static_cast<int>(static_cast<long long>(n) & 3);
}


// fdlibm's atan.
double atan(double x) {
  static constexpr double kAtanHi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                       9.82793723247329054082e-01, 1.57079632679489655800e+00};
  static constexpr double kAtanLo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                       1.39033110312309984516e-17, 6.12323399573676603587e-17};
  static constexpr double kAt[] = {3.33333333333329318027e-01,  -1.99999999998764832476e-01,
                                   1.42857142725034663711e-01,  -1.11111104054623557880e-01,
                                   9.09088713343650656196e-02,  -7.69187620504482999495e-02,
                                   6.66107313738753120669e-02,  -5.83357013379057348645e-02,
                                   4.97687799461593236017e-02,  -3.65315727442169155270e-02,
                                   1.62858201153657823623e-02};
  const bool negative = std::signbit(x);
  double a = std::fabs(x);
  if (std::isnan(x)) return x;
  if (a >= 7.37869762948382064640e+19) return negative ? -kAtanHi[3] : kAtanHi[3];  // 2^66
  // id stays -1 when the polynomial can take the argument as it is. Otherwise a is measured from a
  // point c whose arc tangent is in the tables (0.5, 1, 1.5 or infinity), by atan(a) = atan(c) +
  // atan((a - c) / (1 + a * c)). For a = 1, id is 1 and a becomes 0, leaving just pi/4.
  int id = -1;
  if (a < 0.4375) {
    if (a < 3.7252902984e-09) return x;  // 2^-28: atan(x) is x
  } else if (a < 1.1875) {
    if (a < 0.6875) {
      id = 0;
      a = (2.0 * a - 1.0) / (2.0 + a);
    } else {
      id = 1;
      a = (a - 1.0) / (a + 1.0);
    }
  } else if (a < 2.4375) {
    id = 2;
    a = (a - 1.5) / (1.0 + 1.5 * a);
  } else {
    id = 3;
    a = -1.0 / a;
  }
  // Taking x back restores the sign, so the short return below needs no negation.
  if (id < 0) a = x;
  const double z = a * a;
  const double w = z * z;
  const double s1 = z * (kAt[0] + w * (kAt[2] + w * (kAt[4] + w * (kAt[6] + w * (kAt[8] + w * kAt[10])))));
  const double s2 = w * (kAt[1] + w * (kAt[3] + w * (kAt[5] + w * (kAt[7] + w * kAt[9]))));
  if (id < 0) return a - a * (s1 + s2);
  // kAtanLo holds the bits of the table angle that kAtanHi cannot; it joins the small terms before
  // the large one is added.
  const double r = kAtanHi[id] - ((a * (s1 + s2) - kAtanLo[id]) - a);
  return negative ? -r : r;
}

}  // namespace

double sin(double x) {
  if (!std::isfinite(x)) return x - x;  // NaN
  if (std::fabs(x) < 0.785398163397448279) return kernelSin(x);
  double r = 0;
  switch (reduce(x, r)) {
    case 0: return kernelSin(r);
    case 1: return kernelCos(r);
    case 2: return -kernelSin(r);
    default: return -kernelCos(r);
  }
}

double cos(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < 0.785398163397448279) return kernelCos(x);
  double r = 0;
  switch (reduce(x, r)) {
    case 0: return kernelCos(r);
    case 1: return -kernelSin(r);
    case 2: return -kernelCos(r);
    default: return kernelSin(r);
  }
}

double atan2(double y, double x) {
  constexpr double kPi = 3.1415926535897931160e+00, kPiLo = 1.2246467991473531772e-16;
  constexpr double kPio2 = 1.5707963267948965580e+00;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (std::isinf(x) || std::isinf(y)) {
    // The corners as C defines them: multiples of pi/4.
    const double ax = std::isinf(x) ? (x > 0 ? 1.0 : -1.0) : 0.0;
    const double ay = std::isinf(y) ? (y > 0 ? 1.0 : -1.0) : 0.0;
    // A finite x means y is the infinite one here, and the next line is the reverse case.
    if (ax == 0) return y > 0 ? kPio2 : -kPio2;
    if (ay == 0) return ax > 0 ? (std::signbit(y) ? -0.0 : 0.0) : (std::signbit(y) ? -kPi : kPi);
    const double corner = ax > 0 ? kPi / 4 : 3 * kPi / 4;
    return ay > 0 ? corner : -corner;
  }
  // This also matches -0.0, so the sign must come from signbit: atan2(-0.0, -1) is -pi, atan2(0.0,
  // -1) is pi.
  if (y == 0) {
    if (std::signbit(x)) return std::signbit(y) ? -kPi : kPi;
    return y;  // +-0
  }
  if (x == 0) return y > 0 ? kPio2 : -kPio2;
  double z = atan(std::fabs(y / x));
  // Mirrors the angle into the left half plane, with kPiLo as the tail of pi: for y = 1, x = -1, z
  // goes from pi/4 to 3pi/4.
  if (x < 0) z = kPi - (z - kPiLo);
  return y < 0 ? -z : z;
}

}  // namespace engine::pmath
