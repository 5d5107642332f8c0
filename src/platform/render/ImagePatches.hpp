#pragma once

#include <array>

#include "platform/math/Vector.hpp"

namespace engine {

class Image;

// A part of an image's rectangle, in 0..1 of it, with the sprite's texture coordinates at its corners.
struct ImagePatch {
    Vec2 localMin;
    Vec2 localMax;
    Vec2 uvMin;  // at localMin
    Vec2 uvMax;  // at localMax
};

// The parts an image is drawn as, in draw order: the whole rectangle, or up to nine for a sliced image
// whose sprite has a border; cut to a horizontal fill. A radial fill is left to the backend, which cuts
// by the same local coordinates.
struct ImagePatches {
    std::array<ImagePatch, 9> parts;
    int count = 0;

    // For an image whose rectangle measures size in its own units.
    static ImagePatches of(const Image& image, Vec2 size);

    const ImagePatch* begin() const { return parts.data(); }
    const ImagePatch* end() const { return parts.data() + count; }
};

}  // namespace engine
