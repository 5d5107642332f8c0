#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Mesh.hpp"
#include "scenes/CarModel.hpp"

namespace scenes {

// Triangles being put together; parts added one after another, each with its own vertices.
struct MeshData {
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec3> normals;
    std::vector<std::uint32_t> indices;

    // Rings of equal size, one after another, joined into a skin with smooth normals. Each ring runs
    // anticlockwise seen from the next; `wrap` joins the last ring to the first (a torus), else the two
    // end rings are capped flat, closing the part.
    void loft(const std::vector<std::vector<engine::Vec3>>& rings, bool wrap = false);
    engine::MeshPtr mesh() const;

  private:
    void cap(const std::vector<std::vector<engine::Vec3>>& rings);
    void turnOutwards(std::size_t firstIndex, std::size_t firstVertex);
};

// A car's body, one mesh per material: paint (the shell, roof and mirrors), glass (windscreen, side and
// rear windows, the mirror faces), trim (bumpers) and the cockpit (floor, dashboard, seats, roof lining).
// `shell` is the lower body alone, closed, the part the wheels must stay out of.
struct BodyMeshes {
    engine::MeshPtr paint;
    engine::MeshPtr glass;
    engine::MeshPtr trim;
    engine::MeshPtr cockpit;
    engine::MeshPtr steeringWheel;
    MeshData shell;
};

// How finely a body is lofted: points round each section, stations along the lower body, over each
// arch on either side of the axle, along the glass house and along the roof. Traffic is seen from
// further off and in numbers, so it takes fewer.
struct BodyDetail {
    int sectionPoints = 28;
    int stations = 56;
    int archStations = 12;
    int glassStations = 24;
    int roofStations = 12;
};
inline constexpr BodyDetail kTrafficDetail{12, 16, 6, 10, 4};

BodyMeshes buildBodyMeshes(const CarShape& shape, const BodyDetail& detail = {});

}  // namespace scenes
