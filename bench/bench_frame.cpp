// Cost of the frame loop's dispatch and of resuming routines, against plain virtual calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "baseline/VirtualCalls.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/RoutineScheduler.hpp"
#include "platform/time/Time.hpp"

namespace {

using namespace engine;

// Three loops take their count from the benchmark's argument: a bare walk over virtual update
// calls, whole engine frames over components whose update is empty, and the scheduler's frame
// phase over suspended routines. Objects are built before the timed loops, so set-up stays out of
// the results.
class EmptyUpdate : public Component {
  public:
    void update() override {}
};

class Idle : public Component {};

void plainLoop(benchmark::State& state) {
    auto objects = baseline::makeUpdatables(static_cast<int>(state.range(0)));
    std::vector<baseline::Updatable*> pointers;
    for (auto& o : objects)
        pointers.push_back(o.get());
    for (auto _ : state)
        for (baseline::Updatable* object : pointers)
            object->update();
}

void frameOfEmptyUpdates(benchmark::State& state) {
    log::setEchoToStderr(false);
    Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        GameObject::create("object").addComponent<EmptyUpdate>();
    // One untimed frame, so that work done only in the first frame after creation is not counted.
    engine.runFrame(1.0f / 60.0f);
    for (auto _ : state)
        engine.runFrame(1.0f / 60.0f);
}

Routine everyFrame() {
    // Never finishes: each resume runs to the next co_await, so the number of waiting routines
    // stays the same in every iteration.
    for (;;)
        co_await nextFrame();
}

void resumeRoutines(benchmark::State& state) {
    log::setEchoToStderr(false);
    Engine engine;
    auto& owner = GameObject::create("owner").addComponent<Idle>();
    for (int i = 0; i < state.range(0); ++i)
        owner.startRoutine(everyFrame());
    RoutineScheduler& scheduler = RoutineScheduler::current();
    for (auto _ : state) {
        // Time is advanced by hand because runFrame, with the rest of the frame's work, is
        // bypassed here.
        Time::beginFrame(1.0f / 60.0f);
        scheduler.resumeFramePhase();
    }
}

}  // namespace

BENCHMARK(plainLoop)->Name("virtual_calls/10000")->Arg(10000);
BENCHMARK(frameOfEmptyUpdates)->Name("frame_dispatch/10000")->Arg(10000);
BENCHMARK(plainLoop)->Name("virtual_calls/1000")->Arg(1000);
BENCHMARK(resumeRoutines)->Name("routine_resumes/1000")->Arg(1000);
