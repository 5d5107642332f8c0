/*
 * Creates and deletes the GL object behind a GlTexture, a plain copyable handle that frees nothing
 * by itself, so its holder must call release.
 */
#include "platform/render/GlTexture.hpp"

namespace engine {

GlTexture GlTexture::upload(int width, int height, const std::uint8_t* premultipliedRgba, bool topRowFirst) {
    GlTexture texture{0, width, height, topRowFirst};
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultipliedRgba);
    // The default minifying filter wants mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void GlTexture::release() {
    // Resetting the handle afterwards makes a second release harmless.
    if (id) glDeleteTextures(1, &id);
    *this = {};
}

}  // namespace engine
