/*
 * Supplies separately allocated objects whose update() does nothing, so a loop over them costs
 * little beyond the virtual calls.
 */
#include "baseline/VirtualCalls.hpp"

namespace baseline {
namespace {

struct EmptyUpdatable : Updatable {
    void update() override {}
};

}  // namespace

std::vector<std::unique_ptr<Updatable>> makeUpdatables(int count) {
    std::vector<std::unique_ptr<Updatable>> objects;
    // A zero or negative count gives an empty vector.
    for (int i = 0; i < count; ++i)
        objects.push_back(std::make_unique<EmptyUpdatable>());
    return objects;
}

}  // namespace baseline
