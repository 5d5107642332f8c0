#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/render/GlTexture.hpp"
#include "platform/ui/Sprite.hpp"

namespace engine {

// Sprites' pixels as textures, uploaded the first time a sprite is drawn and given back once nothing
// holds the sprite any more. A sprite that brings its own texture is drawn with that one, taken to hold
// premultiplied alpha.
class GlSpriteTextures {
  public:
    GlSpriteTextures() = default;
    ~GlSpriteTextures();
    GlSpriteTextures(const GlSpriteTextures&) = delete;
    GlSpriteTextures& operator=(const GlSpriteTextures&) = delete;

    // The sprite's texture; 0 for none, or one without pixels or texture of its own.
    GLuint get(const SpriteHandle& sprite);
    // Releases the textures of sprites that are gone.
    void forgetUnused();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Sprite> owner;
        GlTexture texture;
    };

    std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace engine
