// Easing curves, normalised (from 0 to 1), after Penner's equations.
#include <cmath>

#include "engine/tween/Tween.h"

namespace engine {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;

struct Elastic {
  double a, p, s;
};

// Period in seconds of the tween's own time (0: 0.3 x duration); amplitude below 1 counts as 1.
Elastic elasticShape(double amplitude, double period, double duration) {
  Elastic e{};
  e.p = period > 0 ? period : 0.3 * duration;
  // Written as a negation so that a NaN amplitude also lands here, not in asin.
  if (!(amplitude > 1)) {
    e.a = 1;
    e.s = e.p / 4;
  } else {
    e.a = amplitude;
    // This shift makes a * sin(s * kTwoPi / p) equal 1, which cancels the offset at the curve's
    // large-swing end; amplitude 2 gives s = p / 12.
    e.s = e.p / kTwoPi * std::asin(1 / amplitude);
  }
  return e;
}

}  // namespace

Ease calmEase(Ease ease) {
  switch (ease) {
    case Ease::InElastic: return Ease::InQuad;
    case Ease::OutElastic:
    case Ease::OutBack: return Ease::OutQuad;
    default: return ease;
  }
}

float evaluateEase(Ease ease, float elapsed, float duration, float amplitude, float period) {
  // The ends are exact whatever the curve, so a tween lands on its end value.
  if (!(elapsed > 0)) return duration > 0 ? 0.0f : 1.0f;
  if (elapsed >= duration) return 1.0f;
  const double d = duration;
  const double T = elapsed;
  const double t = T / d;
  switch (ease) {
    case Ease::Linear:
      return static_cast<float>(t);
    case Ease::InQuad:
      return static_cast<float>(t * t);
    case Ease::OutQuad:
      return static_cast<float>(-t * (t - 2));
    case Ease::InOutQuad: {
      // The halves meet at 0.5; t = 0.75 gives u = 0.5 after the shift and returns 0.875.
      double u = t * 2;
      if (u < 1) return static_cast<float>(0.5 * u * u);
      u -= 1;
      return static_cast<float>(-0.5 * (u * (u - 2) - 1));
    }
    case Ease::InElastic: {
      Elastic e = elasticShape(amplitude, period, d);
      double u = t - 1;
      return static_cast<float>(-(e.a * std::pow(2.0, 10 * u) * std::sin((u * d - e.s) * kTwoPi / e.p)));
    }
    case Ease::OutElastic: {
      Elastic e = elasticShape(amplitude, period, d);
      // T, not t, because the period is in seconds. The swing has shrunk to about 1/1024 by the
      // end, and the early return closes that gap.
      return static_cast<float>(e.a * std::pow(2.0, -10 * t) * std::sin((T - e.s) * kTwoPi / e.p) + 1);
    }
    case Ease::OutBack: {
      // Not raised to 1 as in the elastic curves: 0 gives no overshoot, the default 1.70158 peaks
      // near 1.1.
      double s = amplitude;
      double u = t - 1;
      return static_cast<float>(u * u * ((s + 1) * u + s) + 1);
    }
    case Ease::InOutSine:
      return static_cast<float>(-0.5 * (std::cos(kTwoPi / 2 * t) - 1));
  }
  // Reached only by a value outside the enum, which runs as linear.
  return static_cast<float>(t);
}

}  // namespace engine
