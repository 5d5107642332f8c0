#pragma once

#include <cstdint>

namespace engine {

// How a surface answers the light. The colour stays the drawable's; the material decides how much of
// the sun's highlight and of the sky's reflection it shows on top.
enum class Material : std::uint8_t {
    Matte,    // diffuse only: walls, ground, plastic trim
    Paint,    // a base coat under a clear coat: a sharp highlight and the sky mirrored at grazing angles
    Glass,    // dark and mostly reflection
    Chrome,   // a mirror tinted by its colour
    Rubber,   // a dull, broad sheen
    Asphalt,  // rough: a faint sheen that grows towards the horizon
    Glow,     // lamps: its colour whatever the light, above 1 for a bright one
};

}  // namespace engine
