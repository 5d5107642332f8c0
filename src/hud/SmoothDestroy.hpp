#pragma once

#include "platform/render/LineRenderer.hpp"
#include "platform/scene/Component.hpp"
#include "platform/time/Routine.hpp"

namespace game {

// Removes its object a while after Destroy is called (a skid mark that has ended).
class SmoothDestroy : public engine::Component {
  public:
    float destroyTime = 5.0f;  // scaled seconds

    void start() override;
    void references(engine::ReferenceVisitor& visit) override { visit(lineRenderer_); }

    void Destroy();

  private:
    engine::Routine destroyLater();

    engine::Ref<engine::LineRenderer> lineRenderer_;
};

}  // namespace game
