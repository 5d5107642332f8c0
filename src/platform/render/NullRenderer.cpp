/*
 * Keeps a screen size and a background colour in place of a real screen; a waiting frame is
 * planned when settle runs.
 */
#include "platform/render/NullRenderer.hpp"

#include <algorithm>

namespace engine {

NullRenderer::NullRenderer(int width, int height) {
    resize(width, height);
}

void NullRenderer::resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void NullRenderer::settle() {
    if (!due_) return;
    // Cleared first, so a visibility handler that asks for the counters during render does not
    // start the frame again.
    due_ = false;
    render();
}

RgbImage NullRenderer::captureScreen() {
    settle();
    return RgbImage(width_, height_, background_);
}

void NullRenderer::draw(const FramePlan& plan) {
    auto clears = std::find_if(plan.views.begin(), plan.views.end(),
                               [](const ViewPlan& v) { return v.clearMode == ClearMode::Color; });
    if (clears != plan.views.end()) background_ = clears->clearColor;
}

}  // namespace engine
