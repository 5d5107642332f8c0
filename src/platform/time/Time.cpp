#include "platform/time/Time.hpp"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double realtime = 0.0;
    std::uint64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

Clock& clock() {
    static Clock instance;
    return instance;
}

}  // namespace

float Time::deltaTime() {
    return clock().inFixedStep ? kFixedDeltaTime : clock().deltaTime;
}
float Time::unscaledDeltaTime() {
    return clock().unscaledDeltaTime;
}
float Time::timeScale() {
    return clock().timeScale;
}
void Time::setTimeScale(float scale) {
    clock().timeScale = std::max(0.0f, scale);
}
double Time::time() {
    return clock().time;
}
double Time::realtimeSinceStartup() {
    return clock().realtime;
}
std::uint64_t Time::frameCount() {
    return clock().frameCount;
}
int Time::targetFrameRate() {
    return clock().targetFrameRate;
}
void Time::setTargetFrameRate(int framesPerSecond) {
    clock().targetFrameRate = framesPerSecond;
}

void Time::beginFrame(float unscaledSeconds) {
    Clock& c = clock();
    float frame = std::clamp(unscaledSeconds, 0.0f, kMaximumDeltaTime);
    c.frameCount += 1;
    c.unscaledDeltaTime = frame;
    c.deltaTime = frame * c.timeScale;
    c.time += c.deltaTime;
    c.realtime += std::max(0.0f, unscaledSeconds);
}

void Time::beginFixedStep() {
    clock().inFixedStep = true;
}
void Time::endFixedStep() {
    clock().inFixedStep = false;
}
void Time::reset() {
    clock() = Clock{};
}

}  // namespace engine
