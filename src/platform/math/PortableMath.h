// A guard macro rather than #pragma once: Bullet's installed headers carry a copy of this file, and a
// source that includes both must see one definition.
#ifndef RUBBLE_PLATFORM_MATH_PORTABLE_MATH_H
#define RUBBLE_PLATFORM_MATH_PORTABLE_MATH_H

// Float maths that gives the same bits on every machine the game ships to. The C maths libraries of
// x86-64, 64-bit Arm and the browser each round sinf, atan2f and the rest their own way, and a replay
// that turns a body by one last bit ends in another state a few seconds later. Each function here
// widens its float arguments to double, computes with + - * / and sqrt only (which IEEE rounds the same
// everywhere) and rounds once to float at the end; the double working precision leaves so much margin
// that the result is nearly always the correctly rounded float. Build with -ffp-contract=off, as the
// game and its Bullet are, so that no compiler fuses a multiply and an add.
//
// Header-only, needing nothing beyond <cstdint> and <cstring>, so that Bullet's own build can route
// its scalar maths here too.

#include <cstdint>
#include <cstring>

namespace rubble {
namespace math {
namespace detail {

inline std::uint32_t FloatBits(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline float FloatFromBits(std::uint32_t bits) {
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

inline double DoubleFromBits(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

inline std::uint64_t DoubleBits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline bool IsNan(float x) {
  return (FloatBits(x) & 0x7FFFFFFFu) > 0x7F800000u;
}
inline bool IsInf(float x) {
  return (FloatBits(x) & 0x7FFFFFFFu) == 0x7F800000u;
}
inline bool SignBit(float x) {
  return (FloatBits(x) >> 31) != 0;
}
inline float QuietNan() {
  return FloatFromBits(0x7FC00000u);
}
inline float Infinity() {
  return FloatFromBits(0x7F800000u);
}
inline double Abs(double x) {
  return x < 0 ? -x : x;
}

// 2^k for k within double's normal exponents.
inline double PowerOfTwo(int k) {
  return DoubleFromBits(static_cast<std::uint64_t>(k + 1023) << 52);
}

// The nearest whole number, ties away from zero, for |x| below 2^52.
inline double RoundToWhole(double x) {
  double whole = static_cast<double>(static_cast<std::int64_t>(x < 0 ? x - 0.5 : x + 0.5));
  return whole;
}

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kTwoOverPi = 0.6366197723675814;
// ln 2 in two parts: the first has 18 significant bits, so it multiplies short whole numbers exactly.
constexpr double kLn2Hi = 0.693145751953125;
constexpr double kLn2Lo = 1.4286068203094173e-06;
constexpr double kInvLn2 = 1.4426950408889634;

// sin and cos of |r| <= pi/4 by their Taylor series, far past double precision's need.
inline double SinKernel(double r) {
  double z = r * r;
  double p = -1.0 / 121645100408832000.0;  // -1/19!
  p = p * z + 1.0 / 355687428096000.0;     // 1/17!
  p = p * z - 1.0 / 1307674368000.0;       // -1/15!
  p = p * z + 1.0 / 6227020800.0;          // 1/13!
  p = p * z - 1.0 / 39916800.0;            // -1/11!
  p = p * z + 1.0 / 362880.0;              // 1/9!
  p = p * z - 1.0 / 5040.0;                // -1/7!
  p = p * z + 1.0 / 120.0;                 // 1/5!
  p = p * z - 1.0 / 6.0;                   // -1/3!
  return r + r * z * p;
}

inline double CosKernel(double r) {
  double z = r * r;
  double p = 1.0 / 6402373705728000.0;  // 1/18!
  p = p * z - 1.0 / 20922789888000.0;   // -1/16!
  p = p * z + 1.0 / 87178291200.0;      // 1/14!
  p = p * z - 1.0 / 479001600.0;        // -1/12!
  p = p * z + 1.0 / 3628800.0;          // 1/10!
  p = p * z - 1.0 / 40320.0;            // -1/8!
  p = p * z + 1.0 / 720.0;              // 1/6!
  p = p * z - 1.0 / 24.0;               // -1/4!
  p = p * z + 0.5;
  return 1.0 - z * p;
}

// x = quadrant * pi/2 + r with |r| <= pi/4 (a little more at worst), for finite float x.
struct Reduced {
  double r;
  unsigned quadrant;  // modulo 4
};

// Bits of 2/pi, 32 to a word, most significant first: enough for the largest float's reduction.
constexpr std::uint32_t kTwoOverPiBits[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599,
                                            0x3C439041, 0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0};

// Large arguments: x times 2/pi modulo 4 in whole-number arithmetic, since pi/2 in any double is far
// too coarse once x is a million radians or more.
inline Reduced ReduceLarge(float x) {
  std::uint32_t bits = FloatBits(x);
  int exponent = static_cast<int>((bits >> 23) & 0xFF) - 150;  // x = mantissa * 2^exponent
  std::uint64_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
  // Words before `first` only add multiples of 4 to x * 2/pi, which leave the angle as it is.
  int first = exponent >= 2 ? (exponent - 2) / 32 : 0;
  // The product mantissa * (five words), least significant limb first, 32 bits a limb.
  std::uint32_t limbs[6] = {};
  std::uint64_t carry = 0;
  for (int i = 4; i >= 0; --i) {
    std::uint64_t product = mantissa * kTwoOverPiBits[first + i] + carry;
    limbs[4 - i] = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  limbs[5] = static_cast<std::uint32_t>(carry);
  // The product's value is limbs * 2^(exponent - 32 * (first + 5)): this many bits lie below the point.
  int fractionBits = 32 * (first + 5) - exponent;
  // Reads bits of the product from the given one up; bits past either end read as 0.
  auto bitsAt = [&limbs](int lowBit, int count) {  // count <= 64, any bit past the top reads as 0
    std::uint64_t value = 0;
    for (int b = count - 1; b >= 0; --b) {
      int at = lowBit + b;
      std::uint64_t bit = at >= 0 && at < 192 ? (limbs[at / 32] >> (at % 32)) & 1u : 0u;
      value = (value << 1) | bit;
    }
    return value;
  };
  unsigned quadrant = static_cast<unsigned>(bitsAt(fractionBits, 2));
  // The 128 bits below the point keep the fraction precise when x lies close to a multiple of pi/2.
  std::uint64_t high = bitsAt(fractionBits - 64, 64);
  std::uint64_t low = bitsAt(fractionBits - 128, 64);
  bool towardNext = (high >> 63) != 0;
  if (towardNext) {
    // A fraction of one half or more is the next quadrant less a little: negate in whole numbers,
    // where a double would have rounded away the little.
    low = 0u - low;
    high = ~high + (low == 0 ? 1u : 0u);
    quadrant += 1;
  }
  double f = static_cast<double>(high >> 11) * PowerOfTwo(-53) +
             (static_cast<double>(((high & 0x7FFu) << 21) | (low >> 43)) * PowerOfTwo(-85) +
              static_cast<double>(low & 0x7FFFFFFFFFFull) * PowerOfTwo(-128));
  double r = f * kHalfPi;
  if (towardNext) r = -r;
  if (SignBit(x)) {
    r = -r;
    quadrant = 0u - quadrant;
  }
  return {r, quadrant & 3u};
}

inline Reduced Reduce(float x) {
  double d = x;
  if (Abs(d) <= kQuarterPi) return {d, 0};
  if (Abs(d) < 262144.0) {
    // pi/2 in three parts; the first two have 33 significant bits, so n times each is exact.
    double n = RoundToWhole(d * kTwoOverPi);
    double r = (d - n * 1.5707963267341256) - n * 6.077100506303966e-11;
    r -= n * 2.0222662487959506e-21;
    return {r, static_cast<unsigned>(static_cast<std::int64_t>(n)) & 3u};
  }
  return ReduceLarge(x);
}

// atan of |u| <= 1: two or three halvings of the angle, then the series.
inline double AtanKernel(double u) {
  double scale = 1.0;
  while (Abs(u) > 0.125) {
    u = u / (1.0 + __builtin_sqrt(1.0 + u * u));
    scale *= 2.0;
  }
  double z = u * u;
  double p = 1.0 / 23.0;
  p = 1.0 / 21.0 - p * z;
  p = 1.0 / 19.0 - p * z;
  p = 1.0 / 17.0 - p * z;
  p = 1.0 / 15.0 - p * z;
  p = 1.0 / 13.0 - p * z;
  p = 1.0 / 11.0 - p * z;
  p = 1.0 / 9.0 - p * z;
  p = 1.0 / 7.0 - p * z;
  p = 1.0 / 5.0 - p * z;
  p = 1.0 / 3.0 - p * z;
  return scale * (u - u * z * p);
}

// e^r for |r| <= 0.36 by its Taylor series.
inline double ExpKernel(double r) {
  double p = 1.0 / 87178291200.0;  // 1/14!
  p = p * r + 1.0 / 6227020800.0;  // 1/13!
  p = p * r + 1.0 / 479001600.0;   // 1/12!
  p = p * r + 1.0 / 39916800.0;    // 1/11!
  p = p * r + 1.0 / 3628800.0;     // 1/10!
  p = p * r + 1.0 / 362880.0;      // 1/9!
  p = p * r + 1.0 / 40320.0;       // 1/8!
  p = p * r + 1.0 / 5040.0;        // 1/7!
  p = p * r + 1.0 / 720.0;         // 1/6!
  p = p * r + 1.0 / 120.0;         // 1/5!
  p = p * r + 1.0 / 24.0;          // 1/4!
  p = p * r + 1.0 / 6.0;           // 1/3!
  p = p * r + 0.5;
  return 1.0 + (r + r * r * p);
}

// A positive finite double as 2^exponent * m with m in [sqrt(1/2), sqrt(2)).
struct Split {
  double m;
  int exponent;
};

inline Split SplitPositive(double x) {
  std::uint64_t bits = DoubleBits(x);
  int exponent = static_cast<int>(bits >> 52) - 1023;
  double m = DoubleFromBits((bits & 0xFFFFFFFFFFFFFull) | (1023ull << 52));  // in [1, 2)
  if (m > 1.4142135623730951) {
    m *= 0.5;
    exponent += 1;
  }
  return {m, exponent};
}

// log m for m in [sqrt(1/2), sqrt(2)) of float precision, as hi + lo with hi carrying 53 bits of it.
struct TwoPart {
  double hi;
  double lo;
};

// Splits a double into a high half of 26 bits and the rest, so that a float times either is exact.
inline TwoPart Halves(double v) {
  double c = 134217729.0 * v;  // 2^27 + 1
  double hi = c - (c - v);
  return {hi, v - hi};
}

inline TwoPart LogKernel(double m) {
  // log m = 2 atanh(s) with s = f / (2 + f); f and 2 + f are exact for a float-precision m.
  double f = m - 1.0;
  double d = 2.0 + f;
  double s = f / d;
  // The division's rounding, recovered exactly: s's halves times d are exact, and each subtraction
  // takes away nearly equal numbers.
  TwoPart sh = Halves(s);
  double sLo = ((f - sh.hi * d) - sh.lo * d) / d;
  double z = s * s;
  double p = 1.0 / 23.0;
  p = p * z + 1.0 / 21.0;
  p = p * z + 1.0 / 19.0;
  p = p * z + 1.0 / 17.0;
  p = p * z + 1.0 / 15.0;
  p = p * z + 1.0 / 13.0;
  p = p * z + 1.0 / 11.0;
  p = p * z + 1.0 / 9.0;
  p = p * z + 1.0 / 7.0;
  p = p * z + 1.0 / 5.0;
  p = p * z + 1.0 / 3.0;
  return {2.0 * s, 2.0 * (sLo + s * z * p)};
}

inline bool IsWhole(float y) {
  float a = SignBit(y) ? -y : y;
  if (a >= 8388608.0f) return true;  // 2^23: no fraction bits left
  return static_cast<float>(static_cast<std::int32_t>(a)) == a;
}

inline bool IsOddWhole(float y) {
  float a = SignBit(y) ? -y : y;
  if (a >= 16777216.0f) return false;  // 2^24 and past: every float is even
  return IsWhole(a) && (static_cast<std::int32_t>(a) & 1) != 0;
}

// |x|^y for finite positive x and finite y, y * log x kept to about 2^-60 so that the rounding to
// float is nearly always right even where the product is large.
inline float PowPositive(float x, float y) {
  Split split = SplitPositive(x);
  TwoPart logM = LogKernel(split.m);
  double ye = static_cast<double>(y) * split.exponent;  // exact: 24 bits times at most 8
  TwoPart yLogM = Halves(logM.hi);
  double productHi = static_cast<double>(y) * yLogM.hi;   // exact
  double productMid = static_cast<double>(y) * yLogM.lo;  // exact
  double productLo = static_cast<double>(y) * logM.lo;
  double total = ye * kLn2Hi + productHi + (productMid + productLo + ye * kLn2Lo);
  if (total > 100.0) return Infinity();
  if (total < -110.0) return 0.0f;
  double k = RoundToWhole(total * kInvLn2);
  double whole = ye - k;  // exact, and so is its product with ln 2's first part
  double r = (whole * kLn2Hi + productHi) + (productMid + productLo + whole * kLn2Lo);
  return static_cast<float>(ExpKernel(r) * PowerOfTwo(static_cast<int>(k)));
}

}  // namespace detail

/// sin x, the same bits on every machine; nearly always the correctly rounded float.
inline float Sin(float x) {
  if (detail::IsNan(x) || detail::IsInf(x)) return detail::QuietNan();
  if (x == 0.0f) return x;  // keeps the sign of zero, which the series' sums would lose
  detail::Reduced reduced = detail::Reduce(x);
  double s;
  switch (reduced.quadrant) {
    case 0:
      s = detail::SinKernel(reduced.r);
      break;
    case 1:
      s = detail::CosKernel(reduced.r);
      break;
    case 2:
      s = -detail::SinKernel(reduced.r);
      break;
    default:
      s = -detail::CosKernel(reduced.r);
      break;
  }
  return static_cast<float>(s);
}

/// cos x, the same bits on every machine; nearly always the correctly rounded float.
inline float Cos(float x) {
  if (detail::IsNan(x) || detail::IsInf(x)) return detail::QuietNan();
  detail::Reduced reduced = detail::Reduce(x);
  double c;
  switch (reduced.quadrant) {
    case 0:
      c = detail::CosKernel(reduced.r);
      break;
    case 1:
      c = -detail::SinKernel(reduced.r);
      break;
    case 2:
      c = -detail::CosKernel(reduced.r);
      break;
    default:
      c = detail::SinKernel(reduced.r);
      break;
  }
  return static_cast<float>(c);
}

/// tan x, the same bits on every machine; nearly always the correctly rounded float.
inline float Tan(float x) {
  if (detail::IsNan(x) || detail::IsInf(x)) return detail::QuietNan();
  if (x == 0.0f) return x;  // keeps the sign of zero, which the series' sums would lose
  detail::Reduced reduced = detail::Reduce(x);
  double s = detail::SinKernel(reduced.r);
  double c = detail::CosKernel(reduced.r);
  return static_cast<float>((reduced.quadrant & 1u) ? -c / s : s / c);
}

/// atan2(y, x) in [-pi, pi], with the C library's answers for zeros and infinities.
inline float Atan2(float y, float x) {
  using namespace detail;
  if (IsNan(x) || IsNan(y)) return QuietNan();
  bool negativeY = SignBit(y);
  bool negativeX = SignBit(x);
  double ay = negativeY ? -static_cast<double>(y) : y;
  double ax = negativeX ? -static_cast<double>(x) : x;
  double angle;
  if (IsInf(y) && IsInf(x)) {
    angle = negativeX ? 3.0 * kQuarterPi : kQuarterPi;
  } else if (IsInf(y) || ax == 0.0) {
    angle = ay == 0.0 ? (negativeX ? kPi : 0.0) : kHalfPi;
  } else if (IsInf(x)) {
    angle = negativeX ? kPi : 0.0;
  } else if (ay <= ax) {
    double a = AtanKernel(ay / ax);
    angle = negativeX ? kPi - a : a;
  } else {
    double a = AtanKernel(ax / ay);
    angle = negativeX ? kHalfPi + a : kHalfPi - a;
  }
  return static_cast<float>(negativeY ? -angle : angle);
}

/// atan x in [-pi/2, pi/2].
inline float Atan(float x) {
  return Atan2(x, 1.0f);
}

/// asin x for x in [-1, 1]; NaN outside.
inline float Asin(float x) {
  if (x == 0.0f) return x;  // keeps the sign of zero, which the series' sums would lose
  double d = x;
  if (!(d >= -1.0 && d <= 1.0)) return detail::QuietNan();
  double c = __builtin_sqrt((1.0 - d) * (1.0 + d));
  double a = detail::Abs(d) <= c ? detail::AtanKernel(d / c)
                                 : (d < 0 ? -detail::kHalfPi : detail::kHalfPi) - detail::AtanKernel(c / d);
  return static_cast<float>(a);
}

/// acos x for x in [-1, 1]; NaN outside.
inline float Acos(float x) {
  double d = x;
  if (!(d >= -1.0 && d <= 1.0)) return detail::QuietNan();
  double s = __builtin_sqrt((1.0 - d) * (1.0 + d));
  double a;
  if (s <= detail::Abs(d)) {
    a = detail::AtanKernel(s / detail::Abs(d));
    if (d < 0) a = detail::kPi - a;
  } else {
    a = detail::kHalfPi - detail::AtanKernel(d / s);
  }
  return static_cast<float>(a);
}

/// e^x; overflows to infinity and underflows through the subnormals to 0 as a float does.
inline float Exp(float x) {
  using namespace detail;
  if (IsNan(x)) return QuietNan();
  double d = x;
  if (d > 100.0) return Infinity();
  if (d < -110.0) return 0.0f;
  double k = RoundToWhole(d * kInvLn2);
  double r = (d - k * kLn2Hi) - k * kLn2Lo;
  return static_cast<float>(ExpKernel(r) * PowerOfTwo(static_cast<int>(k)));
}

/// Natural log: -infinity at +-0, NaN below 0.
inline float Log(float x) {
  using namespace detail;
  if (IsNan(x) || x < 0.0f) return QuietNan();
  if (x == 0.0f) return -Infinity();
  if (IsInf(x)) return x;
  Split split = SplitPositive(x);
  TwoPart logM = LogKernel(split.m);
  double e = split.exponent;
  return static_cast<float>(e * kLn2Hi + (logM.hi + (logM.lo + e * kLn2Lo)));
}

/// x^y with the C library's answers for zeros, infinities, NaNs and negative bases.
inline float Pow(float x, float y) {
  using namespace detail;
  if (y == 0.0f || x == 1.0f) return 1.0f;
  if (IsNan(x) || IsNan(y)) return QuietNan();
  bool negate = false;
  if (SignBit(x)) {
    if (IsInf(y)) {
      if (x == -1.0f) return 1.0f;
    } else if (!IsWhole(y)) {
      return x == 0.0f || IsInf(x) ? Pow(-x, y) : QuietNan();
    } else {
      negate = IsOddWhole(y);
    }
    x = -x;
  }
  float magnitude;
  if (IsInf(y)) {
    bool above = x > 1.0f;
    magnitude = (above == !SignBit(y)) ? Infinity() : 0.0f;
  } else if (x == 0.0f) {
    magnitude = SignBit(y) ? Infinity() : 0.0f;
  } else if (IsInf(x)) {
    magnitude = SignBit(y) ? 0.0f : Infinity();
  } else {
    magnitude = PowPositive(x, y);
  }
  return negate ? -magnitude : magnitude;
}

/// The exact remainder of x / y with x's sign, as the C library's fmod: NaN for y = 0 or infinite x.
inline float Fmod(float x, float y) {
  using namespace detail;
  std::uint32_t ux = FloatBits(x);
  std::uint32_t uy = FloatBits(y);
  std::uint32_t sign = ux & 0x80000000u;
  ux &= 0x7FFFFFFFu;
  uy &= 0x7FFFFFFFu;
  if (uy == 0 || ux >= 0x7F800000u || uy > 0x7F800000u) return QuietNan();
  if (ux < uy) return x;
  if (ux == uy) return FloatFromBits(sign);
  // Whole-number mantissas with the hidden bit, subnormals brought up to the same form.
  auto unpack = [](std::uint32_t u, int& exponent) {
    exponent = static_cast<int>(u >> 23);
    std::uint32_t mantissa = u & 0x7FFFFFu;
    if (exponent == 0) {
      exponent = 1;
      while (mantissa < 0x800000u) {
        mantissa <<= 1;
        exponent -= 1;
      }
      return mantissa;
    }
    return mantissa | 0x800000u;
  };
  int ex, ey;
  std::uint32_t mx = unpack(ux, ex);
  std::uint32_t my = unpack(uy, ey);
  // Long division one bit at a time; every step is exact.
  for (; ex > ey; --ex) {
    if (mx >= my) mx -= my;
    mx <<= 1;
  }
  if (mx >= my) mx -= my;
  if (mx == 0) return FloatFromBits(sign);
  while (mx < 0x800000u) {
    mx <<= 1;
    ex -= 1;
  }
  std::uint32_t result = ex > 0 ? (static_cast<std::uint32_t>(ex) << 23) | (mx & 0x7FFFFFu) : mx >> (1 - ex);
  return FloatFromBits(result | sign);
}

}  // namespace math
}  // namespace rubble

#endif  // RUBBLE_PLATFORM_MATH_PORTABLE_MATH_H
