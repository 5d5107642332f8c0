// Decrypt must take any bytes at all, and undo Encrypt on any text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Encryption.hpp"

namespace {

using game::Encryption;

bool isValidUtf8(std::string_view text) {
    for (std::string_view character : Encryption::characters(text))
        if (character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80) return false;
    return true;
}

// Encrypt draws a fresh generator per filler character, n(n+1)/2 of them; only short inputs keep runs fast.
constexpr size_t maxRoundTripSize = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string decrypted = Encryption::Decrypt(input);
    // Decrypt only picks whole characters of its input.
    if (decrypted.size() > input.size()) __builtin_trap();
    if (isValidUtf8(input) && !isValidUtf8(decrypted)) __builtin_trap();
    // Any bytes come back, valid UTF-8 or not: fillers are ASCII, so no character can merge with its
    // neighbour.
    if (size > maxRoundTripSize) return 0;
    const std::string encrypted = Encryption::Encrypt(input);
    if (isValidUtf8(input) && !isValidUtf8(encrypted)) __builtin_trap();
    if (Encryption::Decrypt(encrypted) != input) __builtin_trap();
    return 0;
}
