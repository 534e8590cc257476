// The ease curves: the usual in / out / in-out families, mapping [0, 1] onto
// a curve that starts at 0 and ends at 1 (elastic and back overshoot between).
#include <cmath>
#include <iterator>

#include "engine/tween.h"

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Four parabolas of equal steepness that meet at height 1. As n1 is d1 squared, the first reaches
// 1 at t = 1 / d1; the later ones dip to 0.75, 0.9375 and 0.984375. For t = 0.5 the second
// applies: t becomes about -0.045, giving 0.0156 + 0.75, about 0.766.
double outBounce(double t) {
    constexpr double n1 = 7.5625, d1 = 2.75;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5 / d1;
        return n1 * t * t + 0.75;
    }
    if (t < 2.5 / d1) {
        t -= 2.25 / d1;
        return n1 * t * t + 0.9375;
    }
    t -= 2.625 / d1;
    return n1 * t * t + 0.984375;
}

// In-out from an in curve: the first half runs it, the second half mirrors it.
template <class In> double inOut(double t, In in) { return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

// Multiplies n - 1 times, so n = 3 gives t * t * t. An odd n keeps the sign of t, which OutBack
// relies on with its negative t - 1.
double power(double t, int n) {
    double r = t;
    while (--n > 0) r *= t;
    return r;
}

// Meant for t strictly between 0 and 1. Some formulas miss their ends slightly, such as InExpo,
// which gives 2^-10 at t = 0, so evaluateEase() handles the ends itself.
double ease(Ease e, double t) {
    // c3 - c1 is 1, which makes InBack end at 1. OutBack at t = 0.5 gives 1 - 0.338 + 0.425, about
    // 1.087, already past the end.
    constexpr double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
    constexpr double c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return power(t, 2);
        case Ease::OutQuad: return 1 - power(1 - t, 2);
        case Ease::InOutQuad: return inOut(t, [](double x) { return power(x, 2); });
        case Ease::InCubic: return power(t, 3);
        case Ease::OutCubic: return 1 - power(1 - t, 3);
        case Ease::InOutCubic: return inOut(t, [](double x) { return power(x, 3); });
        case Ease::InQuart: return power(t, 4);
        case Ease::OutQuart: return 1 - power(1 - t, 4);
        case Ease::InOutQuart: return inOut(t, [](double x) { return power(x, 4); });
        case Ease::InQuint: return power(t, 5);
        case Ease::OutQuint: return 1 - power(1 - t, 5);
        case Ease::InOutQuint: return inOut(t, [](double x) { return power(x, 5); });
        case Ease::InExpo: return std::pow(2, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo: return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc: return inOut(t, [](double x) { return 1 - std::sqrt(1 - x * x); });
        case Ease::InElastic: return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4);
        case Ease::OutElastic: return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1;
        // The halves meet at t = 0.5: the sine's argument is -1.125 * c5, a quarter turn back, so
        // both give 0.5.
        case Ease::InOutElastic:
            return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                           : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5) / 2 + 1;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * power(t - 1, 3) + c1 * power(t - 1, 2);
        case Ease::InOutBack: return inOut(t, [](double x) { return x * x * ((c2 + 1) * x - c2); });
        case Ease::InBounce: return 1 - outBounce(1 - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return inOut(t, [](double x) { return 1 - outBounce(1 - x); });
    }
    // Reached only by a value outside the enum, which then runs linear, in step with the fallback
    // in easeName().
    return t;
}
}  // namespace

// A NaN t fails the first test and gives 0. Results between the ends may leave 0..1 on the
// overshooting curves.
float evaluateEase(Ease e, float t) {
    // Pinned ends: every curve starts at exactly 0 and lands on exactly 1.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return static_cast<float>(ease(e, t));
}

const char* easeName(Ease e) {
    // In the order of the enum.
    static constexpr const char* kNames[] = {
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InElastic", "OutElastic", "InOutElastic",
        "InBack", "OutBack", "InOutBack",
        "InBounce", "OutBounce", "InOutBounce",
    };
    // Stops the build if the count of names and the enum drift apart, provided InOutBounce stays
    // last. It can't notice two names swapped.
    static_assert(std::size(kNames) == static_cast<size_t>(Ease::InOutBounce) + 1);
    auto i = static_cast<size_t>(e);
    return i < std::size(kNames) ? kNames[i] : "Linear";
}

}  // namespace engine
