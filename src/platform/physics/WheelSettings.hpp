#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Grip per unit of load against slip: from (0, 0) up to (extremumSlip, extremumValue), on to
// (asymptoteSlip, asymptoteValue), flat beyond; level at both points; scaled by stiffness. Read from a
// wheel, changed and written back whole.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Same sign as the slip.
    float evaluate(float slip) const;
    // The most grip the curve gives at any slip.
    float peak() const { return std::max({extremumValue, asymptoteValue, 0.0f}) * stiffness; }

    static WheelFrictionCurve forwardDefault() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
    static WheelFrictionCurve sidewaysDefault() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }

    bool operator==(const WheelFrictionCurve&) const = default;
};

// The suspension: spring (N/m) and damper (N s/m) about the rest point, targetPosition along the
// travel (0 fully extended, 1 fully compressed).
struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;

    bool operator==(const JointSpring&) const = default;
};

// Inline: the tyre reads it several times per wheel and step.
inline float WheelFrictionCurve::evaluate(float slip) const {
    const float s = std::fabs(slip);
    if (!(s > 0.0f)) return 0.0f;  // zero or not a number
    const float extremum = std::max(extremumSlip, 1e-6f);
    const float asymptote = std::max(asymptoteSlip, extremum);
    float value;
    if (s < extremum) {
        // Cubic Hermite with end slope 0 and start slope twice the chord: the parabola 2t - t^2.
        const float t = s / extremum;
        value = extremumValue * t * (2.0f - t);
    } else if (s < asymptote) {
        // Cubic Hermite with slope 0 at both ends (smoothstep).
        const float t = (s - extremum) / (asymptote - extremum);
        value = extremumValue + (asymptoteValue - extremumValue) * t * t * (3.0f - 2.0f * t);
    } else {
        value = asymptoteValue;
    }
    return std::copysign(value * stiffness, slip);
}

}  // namespace engine
