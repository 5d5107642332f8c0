#pragma once

#include "platform/render/Renderer.hpp"

namespace engine {

// The headless backend: plans a frame like the GL one (visibility, batches, counters) and draws
// nothing. Frames from the engine's hook are planned only when their counters or a capture are asked
// for, so a headless run does no render work. A capture is the screen filled with the colour the first
// camera clears to.
class NullRenderer : public Renderer {
  public:
    NullRenderer(int width = 1280, int height = 720);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void resize(int width, int height);
    RgbImage captureScreen() override;
    std::string_view name() const override { return "null"; }
    void frameDue() override { due_ = true; }

  protected:
    void settle() override;
    void draw(const FramePlan& plan) override;
    int drawUi(const UiFrame& ui) override { return ui.batchCount(); }

  private:
    int width_;
    int height_;
    Color background_ = Color::black();
    bool due_ = false;
};

}  // namespace engine
