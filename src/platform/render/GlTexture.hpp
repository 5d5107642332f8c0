#pragma once

#include <epoxy/gl.h>

#include <cstdint>

namespace engine {

// A 2D texture the UI draws with: RGBA8, alpha premultiplied, linear filtering, clamped edges.
struct GlTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    bool topRowFirst = false;  // rows uploaded from the top down (text), else from the bottom up

    static GlTexture upload(int width, int height, const std::uint8_t* premultipliedRgba, bool topRowFirst);
    void release();
};

}  // namespace engine
