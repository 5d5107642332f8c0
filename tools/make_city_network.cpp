// Writes the traffic's network of the city, WaypointSystem/waypoints.json, from the city's layout,
// content/city.json, so the streets the scene builds and the paths the traffic drives come from one file.
// Usage: make_city_network RESOURCES_FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"
#include "traffic/CityLayout.hpp"
#include "traffic/CityNetwork.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_city_network RESOURCES_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    engine::installResources(std::make_unique<engine::Resources>(std::vector{folder}));
    std::vector<std::string> errors;
    const std::optional<game::CityLayout> layout = game::CityLayout::load(errors);
    if (!layout) return 1;  // the reader has said why
    const std::filesystem::path target = folder / "WaypointSystem" / "waypoints.json";
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    file << game::cityNetworkText(*layout);
    file.close();
    if (!file) {
        std::fprintf(stderr, "make_city_network: cannot write %s\n", target.string().c_str());
        return 1;
    }
    return 0;
}
