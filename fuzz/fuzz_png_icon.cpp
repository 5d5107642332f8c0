// A language icon from any bytes: none, or a sprite of at most the icon size whose pixels fill it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "localisation/LanguageIcon.hpp"
#include "platform/log/Log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::log::setEchoToStderr(false), true);
    (void)quiet;
    engine::SpriteHandle icon = game::decodeLanguageIcon(std::span(data, size), "LanguageIcons/FUZZ");
    if (!icon) return 0;
    if (icon->width < 1 || icon->height < 1 || icon->width > game::kMaxIconSize ||
        icon->height > game::kMaxIconSize)
        __builtin_trap();
    if (icon->pixels.size() != static_cast<std::size_t>(icon->width) * icon->height * 4) __builtin_trap();
    return 0;
}
