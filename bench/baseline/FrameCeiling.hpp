#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace baseline {

// The least a frame of our renderer's shape can cost: clear an off-screen colour and depth buffer of the
// window's size, copy it into the window's back buffer. The caller swaps. Frame benchmarks report their
// frames against this, measured in the same run and window.
class FrameCeiling {
  public:
    FrameCeiling(int width, int height);
    ~FrameCeiling();
    FrameCeiling(const FrameCeiling&) = delete;
    FrameCeiling& operator=(const FrameCeiling&) = delete;

    void draw();
    // Ceiling frames for the benchmark's iterations, each shown by `swap`; gives the mean frame in ms
    // and reports it as the counter ceiling_ms.
    double measure(benchmark::State& state, const std::function<void()>& swap);

  private:
    int width_;
    int height_;
    unsigned framebuffer_ = 0;
    unsigned buffers_[2] = {};
};

}  // namespace baseline
