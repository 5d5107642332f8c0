#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/time/Routine.hpp"

namespace engine {

// Runs the started routines of every component. The frame loop calls the two resume phases: one after
// Update (next frame, timed and condition waits) and one after rendering (end-of-frame waits).
class RoutineScheduler {
  public:
    static RoutineScheduler& current() { return instance_; }

    // Adopts a routine whose first step has already run. The owner is the component whose destruction
    // or deactivation stops it.
    RoutineHandle start(Routine routine, const void* owner);
    void stop(RoutineHandle routine);
    void stopAll(const void* owner);
    bool isRunning(RoutineHandle routine) const;
    std::size_t runningCount(const void* owner) const;
    std::size_t runningCount() const;

    void resumeFramePhase();
    void resumeEndOfFramePhase();
    // Destroys every routine (end of a run or of a test).
    void clear();

  private:
    struct Entry {
        Routine::Handle handle;
        const void* owner = nullptr;
        std::uint64_t id = 0;
        bool stopped = false;
    };

    void resumePhase(bool endOfFrame);
    static bool due(const RoutineWait& wait, bool endOfFrame);
    void sweep();

    static RoutineScheduler instance_;

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    bool resuming_ = false;
    bool needsSweep_ = false;
};

}  // namespace engine
