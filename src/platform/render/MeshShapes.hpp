#pragma once

#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/render/Mesh.hpp"

// The shapes the game builds its world from, all centred on the origin unless said otherwise. Asking
// twice for the same shape and size gives the same mesh while it is in use, so repeated parts (wheels,
// crates, car bodies) batch without the caller keeping meshes around.
namespace engine::meshes {

MeshPtr box(Vec3 size);
// A ramp: full height at the back (-z), down to nothing at the front (+z).
MeshPtr wedge(Vec3 size);
// Axis along y; smooth sides, flat caps.
MeshPtr cylinder(float radius, float height, int segments = 24);
// Flat in the xz plane, facing up.
MeshPtr disc(float radius, int segments = 24);
MeshPtr quad(Vec2 size);
// A convex outline in the xz plane (x, z; either way round) raised from y 0 to height: its sides and
// top, no bottom (kerbed pavements, plots, walls). Outlines differ, so these are never shared.
MeshPtr prism(const std::vector<Vec2>& outline, float height);
// A flat ribbon of the given width along a polyline, facing up (roads, skid marks). Fewer than two
// points make an empty mesh.
MeshPtr roadStrip(const std::vector<Vec3>& centreLine, float width);
// The same ribbon written into an existing mesh.
void buildStrip(Mesh& mesh, const std::vector<Vec3>& centreLine, float width);

}  // namespace engine::meshes
