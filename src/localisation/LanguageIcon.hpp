#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/ui/Sprite.hpp"

namespace game {

// Largest width and height of an icon; a larger picture is refused rather than allocated.
inline constexpr int kMaxIconSize = 4096;

// A language icon from the bytes of its PNG file, RGBA rows from the bottom up as sprites hold them;
// none, with a log line naming `path`, when the bytes are not a readable PNG of at most kMaxIconSize.
engine::SpriteHandle decodeLanguageIcon(std::span<const std::uint8_t> bytes, const std::string& path);

}  // namespace game
