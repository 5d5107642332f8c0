#include "core/Encryption.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <random>

namespace game {
namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Length of the well-formed UTF-8 sequence at the start of `text`, or 1 for a byte that starts none.
// The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
size_t sequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = 1;
    unsigned char low = 0x80, high = 0xBF;
    if (inRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (inRange(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    if (length == 1 || text.size() < length) return 1;
    if (!inRange(static_cast<unsigned char>(text[1]), low, high)) return 1;
    for (size_t i = 2; i < length; ++i)
        if (!inRange(static_cast<unsigned char>(text[i]), 0x80, 0xBF)) return 1;
    return length;
}

std::string joined(const std::vector<std::string_view>& characters, size_t bytes) {
    std::string text;
    text.reserve(bytes);
    for (std::string_view character : characters)
        text += character;
    return text;
}

// A version-4 GUID from the system's entropy source.
std::array<std::uint32_t, 4> randomGuid() {
    thread_local std::random_device entropy;
    std::array<std::uint32_t, 4> guid{entropy(), entropy(), entropy(), entropy()};
    guid[1] = (guid[1] & 0xFFFF0FFFu) | 0x00004000u;
    guid[2] = (guid[2] & 0x3FFFFFFFu) | 0x80000000u;
    return guid;
}

std::uint32_t hashOf(const std::array<std::uint32_t, 4>& guid) {
    std::string_view bytes(reinterpret_cast<const char*>(guid.data()), sizeof guid);
    std::uint64_t hash = std::hash<std::string_view>{}(bytes);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

std::vector<std::string_view> Encryption::characters(std::string_view text) {
    std::vector<std::string_view> result;
    result.reserve(text.size());
    while (!text.empty()) {
        size_t length = sequenceLength(text);
        result.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return result;
}

std::string Encryption::Encrypt(std::string_view value) {
    const std::vector<std::string_view> input = characters(value);
    const size_t n = input.size();
    std::string output;
    output.reserve(value.size() + n * (n + 1) / 2);
    for (size_t k = 1; k <= n; ++k) {
        output += input[n - k];
        output += randomChar(static_cast<int>(k));
    }
    return output;
}

// The scrambler's definition takes w[i], then drops the first i + 1 characters of what is left, with i
// counting up; here the same walk is done by index (positions 0, 2, 5, 9, ...) without copying the text.
std::string Encryption::Decrypt(std::string_view value) {
    const std::vector<std::string_view> input = characters(value);
    std::vector<std::string_view> taken;
    size_t start = 0;
    for (size_t i = 0; i < input.size() - start; start += ++i)
        taken.push_back(input[start + i]);
    return joined({taken.rbegin(), taken.rend()}, value.size());
}

std::string Encryption::randomChar(int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += alphabet[randomInt(0, static_cast<int>(alphabet.size()) - 1)];
    return text;
}

std::string Encryption::strrev(std::string_view value) {
    const std::vector<std::string_view> input = characters(value);
    return joined({input.rbegin(), input.rend()}, value.size());
}

int Encryption::randomInt(int min, int max) {
    if (max <= min) return min;
    std::mt19937 generator(hashOf(randomGuid()));
    return std::uniform_int_distribution<int>(min, max - 1)(generator);
}

}  // namespace game
