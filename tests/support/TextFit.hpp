/*
 * Finds labels whose text does not fit, so that a test can expect the returned list to be empty.
 * For each active, non-empty label it wraps the text to the box as the font measures it, then
 * compares the widest line and the stacked height with the box.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/FontLibrary.hpp"
#include "platform/render/TextLayout.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace testing_support {

// The labels shown now whose words pass their box's width or whose lines pass its height, measured with
// the game's font, each named with what it needs and what it has.
inline std::vector<std::string> overflowingLabels(engine::FontLibrary& fonts) {
    std::vector<std::string> found;
    for (engine::Text* text : engine::GameObject::findObjectsOfType<engine::Text>()) {
        if (text->text().empty() || !text->gameObject().activeInHierarchy()) continue;
        const engine::Rect box = text->gameObject().getComponent<engine::RectTransform>()->screenRect();
        const int size = text->fontSize();
        const auto measure = [&](std::string_view run) { return fonts.measure(run, size); };
        // Wrapping already holds lines to the box width, so a wider line means a run that could
        // not be broken.
        const std::vector<std::string> lines = engine::wrapLines(text->text(), box.width, measure);
        float widest = 0.0f;
        for (const std::string& line : lines)
            widest = std::max(widest, measure(line));
        // The last line adds its height, not a skip: three lines with skip 20 and height 18 need 2
        // * 20 + 18 = 58.
        const float height = static_cast<float>(fonts.lineSkip(size)) * static_cast<float>(lines.size() - 1) +
                             static_cast<float>(fonts.lineHeight(size));
        if (widest > box.width + 1.0f || height > box.height + 2.0f)
            found.push_back(text->gameObject().name() + " \"" + text->text() + "\" needs " +
                            std::to_string(std::lround(widest)) + "x" + std::to_string(std::lround(height)) +
                            " in " + std::to_string(std::lround(box.width)) + "x" +
                            std::to_string(std::lround(box.height)));
    }
    return found;
}

}  // namespace testing_support
