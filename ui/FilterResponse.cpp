#include "ui/FilterResponse.h"

#include "engine/EngineLayout.h"
#include "engine/NoiseFilterTypes.h"
#include "processor/PhysicalValues.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace ui {
namespace {

using Complex = std::complex<double>;

// The filter's output at full scale for a plain LP12 passband.
constexpr double unityOutput = 0.68359375;

// The resonance amount: 32767 without resonance, falling by 1638 a step.
double resonanceAmount(int resStep) { return resStep <= 0 ? 32767.0 : (20 - std::min(resStep, 20)) * 1638.0; }

// The cut-off control as a fraction: the step's control through the type's scale and offset.
double frequencyAmount(const zarvo::NoiseFilterType& row, int freqStep)
{
    const double control = freqStep >= 50 ? 32767.0 : std::max(freqStep, 0) * 655.0;
    return std::clamp(control * row.scale / 32768.0 + row.offset, 0.0, 32767.0) / 32768.0;
}

} // namespace

double filterResponse(int type, int freqStep, int resStep, double frequency)
{
    const int t = std::clamp(type, 0, zarvo::numNoiseFilterTypes - 1);
    const zarvo::NoiseFilterType& row = zarvo::noiseFilterType(t);
    const double fc = std::min(highestModelCutoffHz, zarvo::host::filterFreqHz(freqStep, t));

    const double r = resonanceAmount(resStep);
    const double d = (r * 29184.0 / 32768.0 + 3584.0) / 32768.0;
    const double g = ((row.gainHi - row.gainLo) * (32767.0 - (32767.0 - r) * (32767.0 - r) / 32768.0) / 32768.0
                      + row.gainLo)
                     / 32768.0;
    const double k = frequencyAmount(row, freqStep);

    const double m = std::tan(std::numbers::pi * fc / zarvo::engineRate);
    const double a0 = 1.0 + 2.0 * d * m + m * m;
    const double a1 = 2.0 * m * m - 2.0;
    const double a2 = 1.0 - 2.0 * d * m + m * m;
    const Complex z = std::polar(1.0, -2.0 * std::numbers::pi * frequency / zarvo::engineRate);
    const Complex denominator = a0 + a1 * z + a2 * z * z;
    // |n / D| as |n| / |D|: the magnitudes come from hypot, which neither overflows nor
    // underflows for large or small parts.
    const auto gainOf = [&](const Complex& numerator) { return std::abs(numerator) / std::abs(denominator); };
    const Complex up = 1.0 + z;
    const Complex down = 1.0 - z;

    double e = 0.0;
    switch (t) {
    case 0:
    case 1:
        e = 4.0 * g * gainOf(m * m * up * up);
        break;
    case 2:
    case 3:
        e = 4.0 * d * g * gainOf(m * (1.0 - z * z));
        break;
    case 4:
    case 5:
        e = (1.0 - 0.9766 * (0.25 * k * k + 0.25 * k + 0.5 * k * k * k)) * a0 * g * gainOf(down * down);
        break;
    default:
        e = (1.0 - (d - d * d) * k) * a0 * g * gainOf(down * down * up * up);
        break;
    }
    // The two-stage types run the signal through the same stage twice.
    if (t == 1 || t == 3 || t >= 5)
        e *= e;
    return 20.0 * std::log10(std::max(e / unityOutput, 1e-9));
}

} // namespace ui
