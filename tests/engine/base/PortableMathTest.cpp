// The portable sin, cos and atan2: within a few ulp of the C library's, the
// special values exact, and the float forms rounded from the double ones.
#include "engine/base/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {
namespace pm = engine::pmath;

// A fixed stream of arguments in [lo, hi).
struct Stream {
  // The start value is fixed, so every new Stream repeats the same sequence and a failure can be
  // reproduced.
  std::uint64_t x = 0x9e3779b97f4a7c15ull;
  double next(double lo, double hi) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    // The shift keeps the top 53 bits, as many as a double holds exactly, and the divisor is 2^53,
    // so the fraction lies in [0, 1). With lo = -50 and hi = 50 a fraction of 0.25 gives -25.
    return lo + (hi - lo) * static_cast<double>(x >> 11) / 9007199254740992.0;
  }
};

// Measures the error in steps between `want` and the next double above it. Equal values return
// early, which also keeps equal infinities from giving NaN.
double ulps(double got, double want) {
  if (got == want) return 0;
  return std::fabs(got - want) / std::fabs(std::nextafter(want, INFINITY) - want);
}

TEST(PortableMath, SinAndCosAreWithinTwoUlpsOverTheRangesTheGameUses) {
  for (const auto& [lo, hi] : {std::pair{-0.8, 0.8}, std::pair{-7.0, 7.0}, std::pair{-100.0, 100.0},
                              std::pair{-1.0e5, 1.0e5}}) {
    // A new stream per range spreads the same fractions over each interval.
    Stream s;
    double worst = 0;
    for (int i = 0; i < 200000; ++i) {
      const double x = s.next(lo, hi);
      // Near a zero the relative error says little: judge against the argument's scale.
      const double sinErr = std::fabs(std::sin(x)) < 1e-3 ? std::fabs(pm::sin(x) - std::sin(x)) / 1e-16
                                                          : ulps(pm::sin(x), std::sin(x));
      // Below 1e-3 the error is counted in units of 1e-16, so the limit of 2.0 then means an
      // absolute error of 2e-16.
      const double cosErr = std::fabs(std::cos(x)) < 1e-3 ? std::fabs(pm::cos(x) - std::cos(x)) / 1e-16
                                                          : ulps(pm::cos(x), std::cos(x));
      worst = std::max({worst, sinErr, cosErr});
    }
    EXPECT_LE(worst, 2.0) << "over [" << lo << ", " << hi << ")";
  }
}

TEST(PortableMath, Atan2IsWithinTwoUlpsInEveryQuadrant) {
  Stream s;
  double worst = 0;
  for (int i = 0; i < 400000; ++i) {
    // Both coordinates take either sign, which is what reaches all four quadrants.
    const double y = s.next(-50, 50), x = s.next(-50, 50);
    worst = std::max(worst, ulps(pm::atan2(y, x), std::atan2(y, x)));
  }
  EXPECT_LE(worst, 2.0);
}

TEST(PortableMath, SpecialValuesAreExact) {
  constexpr double pi = std::numbers::pi;
  struct Case {
    double y, x, want;
  };
  for (const Case c : {Case{0.0, 1.0, 0.0}, Case{0.0, -1.0, pi}, Case{-0.0, -1.0, -pi}, Case{1.0, 0.0, pi / 2},
                       Case{-1.0, 0.0, -pi / 2}, Case{1.0, 1.0, pi / 4}, Case{-1.0, -1.0, -3 * pi / 4},
                       Case{INFINITY, INFINITY, pi / 4}, Case{1.0, -INFINITY, pi}}) {
    EXPECT_EQ(pm::atan2(c.y, c.x), c.want) << c.y << ", " << c.x;
  }
  // -0.0 == 0.0 holds, so an equality check could not see the sign; signbit does.
  EXPECT_TRUE(std::signbit(pm::atan2(-0.0, 1.0)));
  EXPECT_EQ(pm::sin(0.0), 0.0);
  EXPECT_EQ(pm::cos(0.0), 1.0);
  // NAN and INFINITY are float constants. The casts select the double forms.
  EXPECT_TRUE(std::isnan(pm::sin(static_cast<double>(NAN))));
  EXPECT_TRUE(std::isnan(pm::cos(static_cast<double>(INFINITY))));
  EXPECT_TRUE(std::isnan(pm::atan2(static_cast<double>(NAN), 1.0)));
}

TEST(PortableMath, FloatFormsRoundTheDoubleOnes) {
  Stream s;
  for (int i = 0; i < 100000; ++i) {
    const float a = static_cast<float>(s.next(-20, 20)), b = static_cast<float>(s.next(-20, 20));
    // Widening a float to double is exact, so both forms get the same argument and the results
    // must match to the last bit.
    const double da = a, db = b;
    ASSERT_EQ(pm::sin(a), static_cast<float>(pm::sin(da))) << a;
    ASSERT_EQ(pm::cos(a), static_cast<float>(pm::cos(da))) << a;
    ASSERT_EQ(pm::atan2(a, b), static_cast<float>(pm::atan2(da, db))) << a << ", " << b;
  }
}

}  // namespace
