#pragma once

#include "platform/render/Renderer.hpp"

namespace engine {

// The headless backend: plans every frame like the GL one (visibility, batches, counters) and draws
// nothing. A capture is the screen filled with the colour the first camera clears to.
class NullRenderer : public Renderer {
  public:
    NullRenderer(int width = 1280, int height = 720);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void resize(int width, int height);
    RgbImage captureScreen() override;
    std::string_view name() const override { return "null"; }

  protected:
    void draw(const FramePlan& plan) override;
    int drawUi(const UiFrame& ui) override { return ui.batchCount(); }

  private:
    int width_;
    int height_;
    Color background_ = Color::black();
};

}  // namespace engine
