/*
 * Holds one registry for the whole program, built on first use.
 */
#include "platform/render/RenderWorld.hpp"

namespace engine {

RenderWorld& renderWorld() {
    static RenderWorld world;
    return world;
}

}  // namespace engine
