#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace engine {

// The clips of the game by name, filled at start (synthesised or loaded) and looked up by the scenes.
class AudioClipLibrary {
  public:
    // Replaces a clip of the same name (logged, since two makers of one name is a content fault).
    void add(AudioClipPtr clip);
    // None, with a log line naming the clip, when there is no such clip.
    AudioClipPtr get(std::string_view name) const;
    bool contains(std::string_view name) const;
    std::vector<std::string> names() const;
    void clear() { clips_.clear(); }

  private:
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

}  // namespace engine
