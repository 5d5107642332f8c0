/*
 * Breaks text into lines, places lines and blocks inside a rectangle, and decodes UTF-8 to code
 * points. wrapLines() cuts at line breaks and hands each paragraph to wrapParagraph(), which asks
 * the caller's measure function how wide a line would become. Alignment turns an anchor into a
 * fraction of the free space, separately across and down.
 */
#include "platform/render/TextLayout.hpp"

namespace engine {
namespace {

// 0 for the left (or top) edge, 0.5 for the centre, 1 for the right (or bottom) edge.
float across(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float down(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

// Fills lines greedily and appends them to the caller's list. At least one line is added per
// paragraph, so an empty paragraph still takes up a blank line.
void wrapParagraph(std::string_view paragraph, float maxWidth, const MeasureText& measure,
                   std::vector<std::string>& lines) {
    std::string line;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos) end = paragraph.size();
        std::string_view word = paragraph.substr(start, end - start);
        std::string candidate = line.empty() ? std::string(word) : line + ' ' + std::string(word);
        // The whole candidate is measured, not a sum of word widths, so the space counts too. An
        // empty line takes its word unmeasured, which lets an overlong word through instead of
        // looping on it.
        if (!line.empty() && maxWidth > 0.0f && measure(candidate) > maxWidth) {
            lines.push_back(std::move(line));
            line = std::string(word);
        } else {
            line = std::move(candidate);
        }
        start = end + 1;
    }
    lines.push_back(std::move(line));
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte tell how many bytes follow: 0xC3 is 110 00011, so one
        // follows. A stray continuation byte matches no pattern and gives -1.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        // The last byte needed must lie inside the text, or the loop below would read past its
        // end.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            // Each following byte adds six bits: 0xC3 0xA9 gives 3, then (3 << 6) | 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(ok ? code : U'\uFFFD');
        // A broken sequence advances by one byte only, so a valid character right after it is
        // still decoded.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

std::vector<std::string> wrapLines(std::string_view text, float maxWidth, const MeasureText& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= lets a trailing line break yield a last empty line: "a\n" gives "a" and "".
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        wrapParagraph(text.substr(start, end - start), maxWidth, measure, lines);
        start = end + 1;
    }
    return lines;
}

float alignedLeft(TextAnchor alignment, float lineWidth, float rectWidth) {
    return (rectWidth - lineWidth) * across(alignment);
}

float alignedTop(TextAnchor alignment, float blockHeight, float rectHeight) {
    // Measured upward from the bottom: a block of 40 in a rectangle of 100 has its top at 100, 70
    // or 40 for upper, middle and lower.
    return rectHeight - (rectHeight - blockHeight) * down(alignment);
}

}  // namespace engine
