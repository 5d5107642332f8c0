// Writes the game's shipped sounds, sounds/<name>.wav, from the synthesiser's recipes, so start-up reads
// them instead of synthesising them. Usage: make_sound_clips RESOURCES_FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/WavFile.hpp"
#include "services/SoundClips.hpp"

namespace {

bool unchanged(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    return in && std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}) == bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sound_clips RESOURCES_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / game::SoundClips::FOLDER;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (std::string_view name : game::SoundClips::SHIPPED) {
        const std::filesystem::path target = folder / (std::string(name) + ".wav");
        const engine::AudioClipPtr clip = game::SoundClips::synthesise(name);
        if (unchanged(target, engine::wav::encode(*clip))) continue;  // keeps the file's time for make
        if (!engine::wav::write(target, *clip)) return 1;             // logged
    }
    return 0;
}
