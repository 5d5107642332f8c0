#pragma once

#include <vector>

#include "platform/render/Drawable.hpp"

namespace engine {

// A polyline in world space drawn as a flat ribbon facing up, lying on whatever it is drawn over (skid
// marks, route lines).
class LineRenderer : public Drawable {
  public:
    LineRenderer() = default;
    // A copy draws its own ribbon.
    LineRenderer(const LineRenderer& other);

    float width() const { return width_; }
    void setWidth(float width);
    const std::vector<Vec3>& positions() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void setPositions(std::vector<Vec3> points);
    void addPosition(Vec3 point);
    void clear();

    MeshPtr drawMesh() override;
    Mat4 worldMatrix() const override { return Mat4::identity(); }
    bool decal() const override { return true; }

  private:
    std::vector<Vec3> points_;
    float width_ = 0.2f;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    bool dirty_ = true;
};

}  // namespace engine
