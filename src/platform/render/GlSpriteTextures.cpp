#include "platform/render/GlSpriteTextures.hpp"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Premultiplied, linear filtering blends a transparent texel's colour away instead of into the edge.
std::vector<std::uint8_t> premultiplied(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out(rgba.size());
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned alpha = rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            out[i + c] = static_cast<std::uint8_t>((rgba[i + c] * alpha + 127) / 255);
        out[i + 3] = rgba[i + 3];
    }
    return out;
}

}  // namespace

GlSpriteTextures::~GlSpriteTextures() {
    for (auto& [sprite, entry] : entries_)
        entry.texture.release();
}

GLuint GlSpriteTextures::get(const SpriteHandle& sprite) {
    if (!sprite) return 0;
    if (sprite->textureId) return sprite->textureId;
    const std::size_t bytes = static_cast<std::size_t>(std::max(sprite->width, 0)) *
                              static_cast<std::size_t>(std::max(sprite->height, 0)) * 4;
    if (bytes == 0 || sprite->pixels.size() != bytes) return 0;
    Entry& entry = entries_[sprite.get()];
    // A new sprite at the address of one that is gone must not get the old picture.
    if (entry.texture.id && entry.owner.lock() == sprite) return entry.texture.id;
    entry.texture.release();
    entry.owner = sprite;
    entry.texture =
        GlTexture::upload(sprite->width, sprite->height, premultiplied(sprite->pixels).data(), false);
    return entry.texture.id;
}

void GlSpriteTextures::forgetUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        it->second.texture.release();
        it = entries_.erase(it);
    }
}

}  // namespace engine
