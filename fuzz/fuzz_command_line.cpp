// A command line from any bytes (arguments split at NUL): either options, or one error line showing no
// control character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    const app::ParseResult parsed = app::parseCommandLine(arguments);
    for (char c : parsed.error)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
    if (!parsed.error.empty()) return 0;
    const app::Options& o = parsed.options;
    if (o.dt <= 0.0f || o.dt > 1.0f || (o.frames && *o.frames < 0)) __builtin_trap();
    if (o.headless && !o.screenshot.empty()) __builtin_trap();
    return 0;
}
