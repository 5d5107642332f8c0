#pragma once

#include <memory>
#include <vector>

namespace baseline {

// Objects with one virtual hook whose override lives in another file, so a loop over them makes real
// virtual calls that the compiler cannot inline away: the yardstick of the dispatch benchmarks.
struct Updatable {
    virtual ~Updatable() = default;
    virtual void update() = 0;
};

std::vector<std::unique_ptr<Updatable>> makeUpdatables(int count);

}  // namespace baseline
