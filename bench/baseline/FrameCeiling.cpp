/*
 * Times a bare clear-and-copy frame with an OpenGL context that must already be current when the
 * object is built. The constructor allocates the off-screen target once, draw() reuses it each
 * frame, and measure() times draw() together with the caller's swap. The same context has to be
 * current for each later call, destruction included, because framebuffer names belong to it.
 */
#include "baseline/FrameCeiling.hpp"

#include <epoxy/gl.h>

#include <chrono>

namespace baseline {

FrameCeiling::FrameCeiling(int width, int height) : width_(width), height_(height) {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(2, buffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

FrameCeiling::~FrameCeiling() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(2, buffers_);
}

void FrameCeiling::draw() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    // A clear obeys the scissor box and the depth mask, so state left by an earlier frame could
    // shrink it or skip depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.5f, 0.6f, 0.7f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Binding GL_FRAMEBUFFER set both the read and draw targets; the copy needs them split, with
    // the window as destination.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

double FrameCeiling::measure(benchmark::State& state, const std::function<void()>& swap) {
    using Clock = std::chrono::steady_clock;
    Clock::duration total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        draw();
        swap();
        total += Clock::now() - start;
    }
    // Mean over the finished loop: 120 ms across 60 iterations gives 2 ms.
    const double ms =
        std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    state.counters["ceiling_ms"] = ms;
    return ms;
}

}  // namespace baseline
