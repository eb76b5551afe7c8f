// Easing curves at known points. Expected values are worked out by hand from Penner's forms,
// normalised (change 1):
//   out-elastic  a * 2^(-10 t) * sin((T - s) * 2 pi / p) + 1
//   in-elastic   -(a * 2^(10 t') * sin((t' d - s) * 2 pi / p)),  t' = t - 1
// with t = T / d, p in seconds (0 -> 0.3 d), a = max(amplitude, 1), and s = p / 4 when a == 1,
// else p / (2 pi) * asin(1 / a).
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"

using engine::Ease;
using engine::evaluateEase;

namespace {

struct EaseCase {
  const char* what;
  Ease ease;
  float elapsed, duration, amplitude, period;
  float expected;
};

const EaseCase kCases[] = {
    {"linear quarter", Ease::Linear, 0.25f, 1, 1.70158f, 0, 0.25f},
    {"linear, time in seconds", Ease::Linear, 1.5f, 2, 1.70158f, 0, 0.75f},
    {"out-quad quarter: 1 - 0.75^2", Ease::OutQuad, 0.25f, 1, 1.70158f, 0, 0.4375f},
    {"out-quad half", Ease::OutQuad, 0.5f, 1, 1.70158f, 0, 0.75f},
    {"in-quad half", Ease::InQuad, 0.5f, 1, 1.70158f, 0, 0.25f},
    {"in-out-quad quarter: 2 * 0.25^2", Ease::InOutQuad, 0.25f, 1, 1.70158f, 0, 0.125f},
    {"in-out-quad three quarters", Ease::InOutQuad, 0.75f, 1, 1.70158f, 0, 0.875f},
    // u = -0.5: 0.25 * (2.70158 * -0.5 + 1.70158) + 1
    {"out-back half overshoots", Ease::OutBack, 0.5f, 1, 1.70158f, 0, 1.0876975f},
    // (1 - cos(pi / 4)) / 2
    {"in-out-sine quarter", Ease::InOutSine, 0.25f, 1, 1.70158f, 0, 0.14644661f},

    // Out-elastic, amplitude 0 (-> 1), period 0.8 s, duration 1 s: s = 0.2.
    {"out-elastic a0 p.8: T = s, sine is 0", Ease::OutElastic, 0.2f, 1, 0, 0.8f, 1.0f},
    // 2^-2.5 * sin(0.05 * 2 pi / 0.8) = 0.17677670 * 0.38268343
    {"out-elastic a0 p.8 at 0.25", Ease::OutElastic, 0.25f, 1, 0, 0.8f, 1.0676495f},
    // 2^-4 * sin(pi / 2)
    {"out-elastic a0 p.8 at 0.4: crest", Ease::OutElastic, 0.4f, 1, 0, 0.8f, 1.0625f},
    // 2^-5 * sin(3 pi / 4)
    {"out-elastic a0 p.8 at 0.5", Ease::OutElastic, 0.5f, 1, 0, 0.8f, 1.0220971f},
    // 2^-8 * sin(3 pi / 2)
    {"out-elastic a0 p.8 at 0.8: trough", Ease::OutElastic, 0.8f, 1, 0, 0.8f, 0.99609375f},
    // The period is in seconds, not a fraction: duration 2, T 0.4 is t 0.2: 2^-2 * sin(pi / 2).
    {"out-elastic a0 p.8 over 2 s", Ease::OutElastic, 0.4f, 2, 0, 0.8f, 1.25f},
    {"out-elastic amplitude below 1 is 1", Ease::OutElastic, 0.4f, 1, 0.5f, 0.8f, 1.0625f},
    // Amplitude 2, period 0 -> 0.3 * 2 = 0.6, s = 0.6 / (2 pi) * asin(0.5) = 0.05.
    // T 0.2 (t 0.1): 2 * 2^-1 * sin(0.15 * 2 pi / 0.6) + 1 = 2.
    {"out-elastic a2, default period", Ease::OutElastic, 0.2f, 2, 2, 0, 2.0f},

    // In-elastic, amplitude 0, period 0.8, duration 1 (s = 0.2).
    // t' = -0.4: -(2^-4 * sin(-0.6 * 2 pi / 0.8)) = -(2^-4 * sin(-3 pi / 2))
    {"in-elastic a0 p.8 at 0.6", Ease::InElastic, 0.6f, 1, 0, 0.8f, -0.0625f},
    // t' = -0.5: -(2^-5 * sin(-7 pi / 4))
    {"in-elastic a0 p.8 at 0.5", Ease::InElastic, 0.5f, 1, 0, 0.8f, -0.022097087f},
    // t' = -0.2: sin(-pi) = 0
    {"in-elastic a0 p.8 at 0.8", Ease::InElastic, 0.8f, 1, 0, 0.8f, 0.0f},
};

TEST(Ease, ValuesAtKnownPoints) {
  for (const EaseCase& c : kCases)
    EXPECT_NEAR(evaluateEase(c.ease, c.elapsed, c.duration, c.amplitude, c.period), c.expected, 2e-6f) << c.what;
}

TEST(Ease, EndsAreExactForEveryCurve) {
  const Ease all[] = {Ease::OutQuad,   Ease::Linear,     Ease::InQuad,  Ease::InOutQuad,
                      Ease::InElastic, Ease::OutElastic, Ease::OutBack, Ease::InOutSine};
  for (Ease e : all) {
    for (float d : {0.3f, 1.0f, 7.0f}) {
      EXPECT_EQ(evaluateEase(e, 0, d, 0, 0.8f), 0.0f) << static_cast<int>(e) << " d " << d;
      EXPECT_EQ(evaluateEase(e, d, d, 0, 0.8f), 1.0f) << static_cast<int>(e) << " d " << d;
      EXPECT_EQ(evaluateEase(e, d * 1.5f, d), 1.0f) << static_cast<int>(e) << " d " << d;
    }
    // A zero duration is already over.
    EXPECT_EQ(evaluateEase(e, 0, 0), 1.0f) << static_cast<int>(e);
  }
}

}  // namespace
