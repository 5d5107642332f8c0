#pragma once

#include <cstddef>
#include <string_view>

#include "platform/render/FramePlan.hpp"
#include "platform/render/RgbImage.hpp"
#include "platform/render/UiFrame.hpp"

namespace engine {

class Drawable;
class Light;

// A rendering backend. Both backends share the frame's bookkeeping (culling by layer and view, batching
// of repeated meshes, visibility notifications, counters); only drawing differs. The newest renderer
// made is the current one.
class Renderer {
  public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* current();

    // Draws every enabled camera's view, then the UI over them.
    void render();
    // The engine's render hook. A backend that shows nothing leaves the frame until someone looks.
    virtual void frameDue() { render(); }
    // The last frame's counters; a frame left waiting is planned first.
    const FrameStats& stats() {
        settle();
        return stats_;
    }
    // The counters of the last frame planned.
    const FrameStats& stats() const { return stats_; }

    // Screen size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The last frame drawn, top row first.
    virtual RgbImage captureScreen() = 0;
    virtual std::string_view name() const = 0;

  protected:
    // Draws the frame left waiting by frameDue, if any.
    virtual void settle() {}
    virtual void draw(const FramePlan& plan) = 0;
    // Draws the UI over the finished 3D frame; gives the draw calls it took.
    virtual int drawUi(const UiFrame& ui) = 0;

  private:
    struct Candidate {
        Drawable* drawable;
        MeshPtr mesh;
        std::size_t index;  // in the frame's list of drawables
        int layer;
        Mat4 model;
        Bounds bounds;
        bool seen;
    };

    FramePlan planFrame(std::vector<Candidate>& candidates);
    ViewPlan planView(const Camera& camera, const FramePlan& frame, std::vector<Candidate>& candidates);
    void planShadows(FramePlan& frame, const std::vector<Candidate>& candidates);
    void count(const FramePlan& frame);

    FrameStats stats_;
};

}  // namespace engine
