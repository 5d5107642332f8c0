// An input script from any text: either actions, each at a time or a frame, or one error line that names
// the file and shows no control character.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input/InputScript.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::ParsedScript script = engine::parseInputScript(text, "fuzz.txt");
    if (!script.error.empty()) {
        if (!script.actions.empty() || script.error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
        for (char c : script.error)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
        return 0;
    }
    for (const engine::ScriptAction& action : script.actions)
        if (action.atSeconds.has_value() == action.atFrame.has_value()) __builtin_trap();
    return 0;
}
