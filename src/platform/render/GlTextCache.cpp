/*
 * Wrapped layouts and line textures live in two maps that share one frame counter. A lookup fills
 * a missing entry and stamps it with the current frame, and endFrame sweeps out entries whose
 * stamp is too old. The references handed out point into the maps, so use them before the entry
 * can be swept.
 */
#include "platform/render/GlTextCache.hpp"

#include "platform/render/TextLayout.hpp"

namespace engine {

GlTextCache::~GlTextCache() {
    for (auto& [key, entry] : textures_)
        entry.value.release();
}

const std::vector<std::string>& GlTextCache::lines(const std::string& text, int pixelSize, int maxWidth) {
    auto [it, inserted] = layouts_.try_emplace({text, pixelSize, maxWidth});
    if (inserted)
        it->second.value = wrapLines(text, static_cast<float>(maxWidth),
                                     [&](std::string_view run) { return fonts_.measure(run, pixelSize); });
    it->second.usedAt = frame_;
    return it->second.value;
}

const GlTexture& GlTextCache::line(const std::string& text, int pixelSize) {
    auto [it, inserted] = textures_.try_emplace({text, pixelSize});
    if (inserted) {
        TextBitmap bitmap = fonts_.render(text, pixelSize);
        // For an empty bitmap the entry stays with id 0, so the text is not rendered again while
        // the entry lives.
        if (!bitmap.rgba.empty())
            it->second.value = GlTexture::upload(bitmap.width, bitmap.height, bitmap.rgba.data(), true);
    }
    it->second.usedAt = frame_;
    return it->second.value;
}

void GlTextCache::endFrame() {
    ++frame_;
    // An entry last used in frame 10 stays while the counter is at most 130 and goes at 131.
    std::erase_if(layouts_, [&](const auto& item) { return frame_ - item.second.usedAt > kKeepFrames; });
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.usedAt <= kKeepFrames) {
            ++it;
            continue;
        }
        it->second.value.release();
        it = textures_.erase(it);
    }
}

}  // namespace engine
