/*
 * Edits only store points or width and set a dirty flag; drawMesh rebuilds the ribbon when the
 * flag is set, so many edits between two draws cost one rebuild.
 */
#include "platform/render/LineRenderer.hpp"

#include <algorithm>

#include "platform/render/MeshShapes.hpp"

namespace engine {

// mesh_ and dirty_ take their defaults, giving the copy its own mesh, built on first draw.
LineRenderer::LineRenderer(const LineRenderer& other)
    : Drawable(other), points_(other.points_), width_(other.width_) {}

void LineRenderer::setWidth(float width) {
    width_ = std::max(width, 0.0f);
    dirty_ = true;
}

void LineRenderer::setPositions(std::vector<Vec3> points) {
    points_ = std::move(points);
    dirty_ = true;
}

void LineRenderer::addPosition(Vec3 point) {
    points_.push_back(point);
    dirty_ = true;
}

void LineRenderer::clear() {
    points_.clear();
    dirty_ = true;
}

MeshPtr LineRenderer::drawMesh() {
    if (dirty_) {
        meshes::buildStrip(*mesh_, points_, width_);
        dirty_ = false;
    }
    return mesh_;
}

}  // namespace engine
