/*
 * Keeps the started routines in one list and resumes those whose wait has ended, in a frame phase
 * and an end-of-frame phase. Stopping or finishing only marks an entry; sweep() then drops the
 * marked entries and destroys their frames. During a phase that sweep is put off to the end, so
 * indexes stay valid and a routine can stop itself without losing the frame it runs in.
 */
#include "platform/time/RoutineScheduler.hpp"

#include <algorithm>

#include "platform/time/Time.hpp"

namespace engine {

RoutineScheduler RoutineScheduler::instance_;

RoutineHandle RoutineScheduler::start(Routine routine, const void* owner) {
    if (routine.done()) return {};  // finished within its first step
    RoutineHandle handle{nextId_++};
    entries_.push_back({routine.release(), owner, handle.id, false});
    return handle;
}

void RoutineScheduler::stop(RoutineHandle routine) {
    for (Entry& entry : entries_) {
        if (entry.id == routine.id && !entry.stopped) {
            entry.stopped = true;
            needsSweep_ = true;
        }
    }
    if (!resuming_) sweep();
}

void RoutineScheduler::stopAll(const void* owner) {
    for (Entry& entry : entries_) {
        if (entry.owner == owner && !entry.stopped) {
            entry.stopped = true;
            needsSweep_ = true;
        }
    }
    if (!resuming_) sweep();
}

bool RoutineScheduler::isRunning(RoutineHandle routine) const {
    // A marked entry counts as ended before it is swept, so a waitFor() checked later in the same
    // phase already sees it.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == routine.id && !e.stopped; });
}

std::size_t RoutineScheduler::runningCount(const void* owner) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.owner == owner && !e.stopped; });
}

std::size_t RoutineScheduler::runningCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; });
}

inline bool RoutineScheduler::due(const RoutineWait& wait, bool endOfFrame) {
    using Kind = RoutineWait::Kind;
    // Phases are compared, not frames: a wait begun in phase 7 can end in phase 8 of the same
    // frame, but one begun during phase 8 cannot.
    if (wait.kind == Kind::EndOfFrame) return endOfFrame && wait.sincePhase < detail::routinePhase;
    // A wait begun in frame 10 is not due before frame 11, even for zero seconds.
    if (endOfFrame || wait.sinceFrame >= Time::frameCount()) return false;
    switch (wait.kind) {
        case Kind::NextFrame:
            return true;
        case Kind::ScaledSeconds:
            return Time::time() + 1e-9 >= wait.until;
        case Kind::RealSeconds:
            return Time::realtimeSinceStartup() + 1e-9 >= wait.until;
        case Kind::Condition:
            // An empty condition counts as met; calling it would throw.
            return !wait.condition || wait.condition();
        case Kind::EndOfFrame:
            break;
    }
    return false;
}

void RoutineScheduler::resumePhase(bool endOfFrame) {
    ++detail::routinePhase;
    resuming_ = true;
    // Routines started while this phase runs are appended and wait for a later phase.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped || !due(entries_[i].handle.promise().wait, endOfFrame)) continue;
        // The step may start routines and reallocate entries_, so the handle is copied and the
        // entry is indexed afresh afterwards.
        Routine::Handle handle = entries_[i].handle;
        handle.resume();
        if (handle.done()) {
            entries_[i].stopped = true;
            needsSweep_ = true;
        }
    }
    // Lowered before the sweep, so that a stop() from a destructor sweeps at once.
    resuming_ = false;
    sweep();
}

void RoutineScheduler::resumeFramePhase() {
    resumePhase(false);
}
void RoutineScheduler::resumeEndOfFramePhase() {
    resumePhase(true);
}

void RoutineScheduler::sweep() {
    if (!needsSweep_) return;
    // Cleared first because a destructor below may call stop(), which sets it again for a nested
    // sweep.
    needsSweep_ = false;
    // Destroying a frame may run destructors that stop other routines; collect first.
    std::vector<Routine::Handle> finished;
    auto kept = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        if (e.stopped) finished.push_back(e.handle);
        return e.stopped;
    });
    entries_.erase(kept, entries_.end());
    for (Routine::Handle handle : finished)
        handle.destroy();
}

void RoutineScheduler::clear() {
    std::vector<Entry> all;
    // With the list emptied first, a destructor that calls stop() finds no entry whose frame could
    // be destroyed twice.
    all.swap(entries_);
    for (Entry& entry : all)
        entry.handle.destroy();
    needsSweep_ = false;
}

}  // namespace engine
