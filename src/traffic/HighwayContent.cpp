/*
 * Turns the highway's JSON text into checked settings, all or nothing: a field that cannot be read
 * throws, and the whole built-in road is used with one error line, never a mixture of both.
 */
#include "traffic/HighwayContent.hpp"

#include <optional>

#include "core/ContentReader.hpp"
#include "platform/log/Log.hpp"

namespace game {
namespace {

using content::Object;

// A part shorter than a car's stopping distance at speed would be recycled faster than the road can
// keep up (one part per half second).
constexpr float kMinPartLength = 20.0f;
constexpr float kMaxPartLength = 1000.0f;

HighwayContent readHighway(const Object& object) {
    HighwayContent highway;
    highway.origin = object["origin"].vector();
    // The traffic's far range runs from 7 part lengths to one metre short of the road's end, so 8
    // parts of 100 m leave 700 to 799 m.
    highway.parts = object["parts"].whole(HighwayContent::kMinParts, 64);
    // At the lower bound, moving one 20 m part per half second keeps up with 40 m/s.
    highway.partLength = object["partLength"].number(kMinPartLength, kMaxPartLength);
    highway.stripWidth = object["stripWidth"].number(2.0f, 6.0f);
    highway.shoulderWidth = object["shoulderWidth"].number(0.0f, 10.0f);
    highway.railHeight = object["railHeight"].number(0.3f, 3.0f);
    highway.vergeWidth = object["vergeWidth"].number(5.0f, 500.0f);
    highway.treesPerPart = object["treesPerPart"].whole(0, 100);
    highway.polesPerPart = object["polesPerPart"].whole(0, 20);
    return highway;
}

}  // namespace

HighwayContentRead parseHighwayContent(std::string_view text, std::string_view source) {
    HighwayContentRead read;
    const content::Document document = content::parse(text);
    try {
        if (!document) throw content::FieldError(document.problem);
        read.highway = readHighway(Object(document.json, "")["highway"].object());
    } catch (const content::FieldError& error) {
        read.errors.push_back(std::string(source) + ": " + error.what() + "; the built-in highway is used");
        engine::log::error(read.errors.back());
        read.highway = HighwayContent{};
    }
    return read;
}

HighwayContentRead loadHighwayContent(std::string_view path) {
    HighwayContentRead read;
    // Without a text the defaults stand, with whatever loadText wrote to the errors.
    if (const std::optional<std::string> text = content::loadText(path, read.errors))
        read = parseHighwayContent(*text, path);
    return read;
}

}  // namespace game
