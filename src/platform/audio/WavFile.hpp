#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"

// 16-bit PCM WAV files: the shipped clips are kept in them, and a made clip can be listened to.
namespace engine::wav {

std::vector<std::uint8_t> encode(const AudioClip& clip);
// False (logged) when the file cannot be written.
bool write(const std::filesystem::path& path, const AudioClip& clip);

// A clip read from WAV bytes, or none with the field that is wrong and why.
struct Decoded {
    AudioClipPtr clip;
    std::string fault;
};
// Takes 16-bit PCM, mono or stereo, with any chunks besides "fmt " and "data" skipped.
Decoded decode(std::string name, std::span<const std::uint8_t> bytes);

}  // namespace engine::wav
