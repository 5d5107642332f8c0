/*
 * Keeps clips in an ordered map under each clip's own name, so names() comes out sorted. Adding a
 * null clip does nothing, and a failed lookup returns null, which the caller has to check.
 */
#include "platform/audio/AudioClipLibrary.hpp"

#include "platform/log/Log.hpp"

namespace engine {

void AudioClipLibrary::add(AudioClipPtr clip) {
    if (!clip) return;
    // Hands over a copy of the pointer, so clip is still valid for the warning and the replacement
    // below.
    auto [it, added] = clips_.try_emplace(clip->name(), clip);
    if (added) return;
    log::warning("audio: clip '" + clip->name() + "' was added twice; the newer one replaces it");
    it->second = std::move(clip);
}

AudioClipPtr AudioClipLibrary::get(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    log::warning("audio: no clip named '" + std::string(name) + "'");
    return nullptr;
}

bool AudioClipLibrary::contains(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

std::vector<std::string> AudioClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_)
        out.push_back(name);
    return out;
}

}  // namespace engine
