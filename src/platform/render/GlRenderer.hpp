#pragma once

#include <memory>

#include "platform/render/Renderer.hpp"

namespace engine {

class GlUiRenderer;
class Window;

// The OpenGL backend. Draws each frame into its own buffer (resolution-scaled, multisampled as the
// quality level asks), with one instanced draw per mesh and view, a depth-map pass for the sun's shadows,
// then copies the result into the window's back buffer, where the UI is drawn over it at the window's
// full resolution.
class GlRenderer : public Renderer {
  public:
    explicit GlRenderer(Window& window);
    ~GlRenderer() override;

    // False when the shaders did not build (the log says why); nothing is drawn then.
    bool ready() const;
    int width() const override;
    int height() const override;
    RgbImage captureScreen() override;
    std::string_view name() const override { return "gl"; }
    // GL errors raised since the last call; each is logged as it is found.
    int takeErrors();

  protected:
    void draw(const FramePlan& plan) override;
    int drawUi(const UiFrame& ui) override;

  private:
    struct State;
    Window& window_;
    std::unique_ptr<State> state_;
    std::unique_ptr<GlUiRenderer> ui_;
};

}  // namespace engine
