#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/FontLibrary.hpp"
#include "platform/render/GlTexture.hpp"

namespace engine {

// Labels as the UI draws them: lines wrapped to a width and each line rendered once, in white (the
// shader tints it), per pixel size. What goes unused for a while is dropped, so counters that change
// every frame do not pile up textures.
class GlTextCache {
  public:
    static constexpr std::uint64_t kKeepFrames = 120;

    GlTextCache() = default;
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    FontLibrary& fonts() { return fonts_; }
    // The lines of a label wrapped at maxWidth pixels.
    const std::vector<std::string>& lines(const std::string& text, int pixelSize, int maxWidth);
    // One line's texture (rows from the top down); id 0 when there is nothing to draw.
    const GlTexture& line(const std::string& text, int pixelSize);
    // Ends a frame: entries unused for kKeepFrames frames go.
    void endFrame();
    std::size_t textureCount() const { return textures_.size(); }

  private:
    template <class T>
    struct Entry {
        T value;
        std::uint64_t usedAt = 0;
    };

    FontLibrary fonts_;
    std::map<std::tuple<std::string, int, int>, Entry<std::vector<std::string>>> layouts_;
    std::map<std::pair<std::string, int>, Entry<GlTexture>> textures_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
