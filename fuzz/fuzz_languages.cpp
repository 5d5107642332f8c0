// The language collection from any text: the languages, their names, every key's text in every transform,
// and each text as a template with values put in (the icons have their own target, fuzz_png_icon). Nothing
// may crash, and a text looked up twice is the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/LanguageDataManager.hpp"
#include "localisation/TextFormat.hpp"
#include "platform/log/Log.hpp"

namespace {

using game::LanguageDataManager;
using game::TextTransform;

constexpr TextTransform kTransforms[] = {TextTransform::Default,          TextTransform::UpperCase,
                                         TextTransform::LowerCase,        TextTransform::Capitalize,
                                         TextTransform::FirstLetterUpper, static_cast<TextTransform>(9)};

void lookUpEverything(LanguageDataManager& store, const std::string& code,
                      const std::vector<std::string>& keys) {
    const game::FormatValue values[] = {1234567, 2.5, "km"};
    for (const std::string& key : keys)
        for (TextTransform transform : kTransforms) {
            const std::string text = store.GetLangTranslateValue(code, key, transform);
            if (store.GetLangTranslateValue(code, key, transform) != text) __builtin_trap();
            game::formatComposite(text, values, "fuzz");
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::log::setEchoToStderr(false), true);
    (void)quiet;
    LanguageDataManager& store = LanguageDataManager::instance();
    store.loadFromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    std::vector<std::string> keys = store.KeysToArray();
    for (const std::string& code : store.GetLangCodes()) {
        if (!store.GetLangName(code)) __builtin_trap();
        // The keys the language has, besides those the collection lists.
        std::vector<std::string> own = keys;
        for (pugi::xml_node text : store.GetTranslateList(code).children())
            own.emplace_back(text.name());
        lookUpEverything(store, code, own);
    }
    lookUpEverything(store, store.DefaultLang(), keys);
    return 0;
}
