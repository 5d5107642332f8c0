/*
 * Keeps a label's string valid UTF-8 and its font size at least 1, repairing bad input with a
 * logged warning rather than refusing it. The string constructor and setText both run their own
 * copy through repairUtf8 before storing it, and repairUtf8 steps through the bytes by the lengths
 * sequenceLength reports.
 */
#include "platform/ui/Text.hpp"

#include "platform/log/Log.hpp"

namespace engine {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence starting at i, or 0 when it is not one (overlong forms, surrogates
// and code points past U+10FFFF are invalid).
std::size_t sequenceLength(const std::string& s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Only the second byte's range depends on the lead; later bytes are always 80 to BF. E0 80 80
    // fails because 80 is below A0 (overlong), and ED A0 80 because A0 is above 9F (a surrogate).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past a sequence cut off by the
    // end of the string.
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

}  // namespace

bool repairUtf8(std::string& text) {
    std::string repaired;
    bool changed = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(text, i);
        if (length == 0) {
            repaired += kReplacement;
            changed = true;
            // Skips one byte, not a whole sequence, so a valid character right after a bad byte
            // survives: E2 41 becomes U+FFFD and 'A', while a cut-off E2 82 becomes two U+FFFD.
            ++i;
            continue;
        }
        repaired.append(text, i, length);
        i += length;
    }
    if (changed) text = std::move(repaired);
    return changed;
}

Text::Text(std::string text) : Text() {
    // Not on an object yet, so no name to report.
    if (repairUtf8(text)) log::warning("new text label: invalid UTF-8 replaced with U+FFFD");
    text_ = std::move(text);
}

void Text::setText(std::string text) {
    if (repairUtf8(text)) log::warning("text '" + name() + "': invalid UTF-8 replaced with U+FFFD");
    text_ = std::move(text);
}

void Text::setFontSize(int size) {
    if (size < 1) {
        log::warning("text '" + name() + "': font size " + std::to_string(size) + " raised to 1");
        size = 1;
    }
    fontSize_ = size;
}

}  // namespace engine
