#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Text.hpp"

namespace engine {

// Width of a run of UTF-8 text in pixels.
using MeasureText = std::function<float(std::string_view)>;

// The code points of UTF-8 text; a broken sequence gives U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// Splits text into lines: at each line break, and between words wherever the next word would pass
// maxWidth (0 or less: no limit). A word wider than the limit gets a line of its own.
std::vector<std::string> wrapLines(std::string_view text, float maxWidth, const MeasureText& measure);

// Where a line of lineWidth starts across a rectangle of rectWidth.
float alignedLeft(TextAnchor alignment, float lineWidth, float rectWidth);
// Where the top of a block of blockHeight sits above the bottom of a rectangle of rectHeight.
float alignedTop(TextAnchor alignment, float blockHeight, float rectHeight);

}  // namespace engine
