// Writes the game's shipped sounds, sounds/<name>.wav, from the synthesiser's recipes, so start-up reads
// them instead of synthesising them. Usage: make_sound_clips RESOURCES_FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio/WavFile.hpp"
#include "services/SoundClips.hpp"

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
        if (!engine::wav::write(target, *game::SoundClips::synthesise(name))) return 1;  // logged
    }
    return 0;
}
