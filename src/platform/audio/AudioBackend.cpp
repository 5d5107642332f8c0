/*
 * Gives each backend a serial from 1 up, so 0 matches none.
 */
#include "platform/audio/AudioBackend.hpp"

namespace engine {
namespace {

std::uint64_t nextSerial() {
    static std::uint64_t counter = 0;
    return ++counter;
}

}  // namespace

AudioBackend::AudioBackend() : serial_(nextSerial()) {}

}  // namespace engine
