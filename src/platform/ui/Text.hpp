#pragma once

#include <string>

#include "platform/ui/Graphic.hpp"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A UTF-8 text label laid out in its rectangle.
class Text : public Graphic {
  public:
    static constexpr int kDefaultFontSize = 14;

    Text() : Graphic(Color{0.2f, 0.2f, 0.2f, 1.0f}) {}
    explicit Text(std::string text);

    const std::string& text() const { return text_; }
    // Invalid UTF-8 sequences become U+FFFD, with a log line naming the label.
    void setText(std::string text);
    int fontSize() const { return fontSize_; }
    // At least 1; a smaller size is logged and raised to 1.
    void setFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor alignment) { alignment_ = alignment; }

  private:
    std::string text_;
    int fontSize_ = kDefaultFontSize;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

// The text with every invalid UTF-8 sequence replaced by U+FFFD; reports whether it had to.
bool repairUtf8(std::string& text);

}  // namespace engine
