#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "localisation/TextTransform.hpp"
#include "platform/ui/Sprite.hpp"

namespace game {

// The language collection: the languages the game can show, their names and icons, the translations of
// every text key, and the default language. Read once from the resource "languages" on the first lookup
// and kept for the life of the process. It knows nothing of the player's choice; LanguageManager passes
// the language code in.
//
// The resource, root LanguageCollection:
//   <Languages><EN><name>English</name><translates><YES>yes</YES>...</translates></EN>...</Languages>
//   <Keys><YES/>...</Keys>
//   <DefaultLang>EN</DefaultLang>
// Names match exactly; at each level only the first element of a name counts. A missing, empty or broken
// resource is logged and reads as an empty collection: every text is then "".
class LanguageDataManager {
  public:
    static constexpr std::string_view EditorLanguagesFileName = "languages";
    static constexpr std::string_view LanguageIconDirectoryName = "LanguageIcons/";
    static constexpr std::string_view LanguageIconPath = LanguageIconDirectoryName;

    static LanguageDataManager& instance();

    pugi::xml_node GetRoot();
    // Languages and Keys are added empty in memory when the collection has none.
    pugi::xml_node GetLang();
    pugi::xml_node GetKeys();
    std::vector<std::string> KeysToArray();
    // In the order the languages are offered to the player.
    std::vector<std::string> GetLangCodes();
    // An empty node when there is no such language.
    pugi::xml_node GetLanguage(std::string_view langCode);
    // The language's display name (its code when it has none); nullopt when there is no such language.
    std::optional<std::string> GetLangName(std::string_view langCode);
    // A language without translates gets an empty one in memory; an empty node for no language.
    pugi::xml_node GetTranslateList(std::string_view langCode);
    pugi::xml_node GetTranslateList(pugi::xml_node lang);

    // The text of key in the language, transformed; "" when the language or the key is missing (there is
    // no fallback to another language) or when the key is not a valid name.
    std::string GetLangTranslateValue(std::string_view langCode, std::string_view key,
                                      TextTransform textTransform);
    // The same in the collection's default language.
    std::string GetLangTranslateValue(std::string_view key, TextTransform textTransform);
    static std::string CaseSensitive(std::string_view text, TextTransform tCase,
                                     CaseRules rules = CaseRules::Turkish);

    // The icon "LanguageIcons/<code>" (a PNG); none, with a log line, when it is missing or unreadable.
    engine::SpriteHandle GetLanguageTexture(std::string_view langCode);

    // "" when the collection names none. Setting it changes the in-memory collection only.
    std::string DefaultLang();
    void setDefaultLang(std::string_view langCode);

    // Reads the resource again, dropping every in-memory change.
    void LoadLastSavedData();
    // Refreshes every text binding of the loaded scenes, hidden ones included.
    static void UpdateGUIAll();
    // Takes the collection from a text; `source` names it in the log.
    void loadFromText(std::string_view text, std::string_view source);

  private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    template <class Value>
    using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

    // The texts of one language as they were asked for, per transform. Lookups are answered from here
    // once the tree has been searched, so a label refreshed every frame costs one hash look-up.
    struct CachedText {
        std::string original;
        std::array<std::optional<std::string>, 5> transformed;
    };
    struct LanguageTexts {
        StringMap<pugi::xml_node> elements;  // the first element of each key in translates
        StringMap<CachedText> texts;
    };

    LanguageDataManager() = default;

    void ensureLoaded();
    void useEmptyCollection();
    void reportContent(std::string_view source);
    static StringMap<pugi::xml_node> firstChildren(pugi::xml_node parent);
    pugi::xml_node childOrAppended(pugi::xml_node parent, const char* name);
    LanguageTexts* textsOf(std::string_view langCode);
    CachedText& cachedText(LanguageTexts& language, std::string_view key);

    pugi::xml_document langs;
    bool loaded_ = false;
    StringMap<LanguageTexts> cache_;
    StringMap<pugi::xml_node> languages_;  // the first element of each code in Languages
};

// All the character data inside an element, entities decoded, in document order.
std::string elementText(pugi::xml_node element);
// Whether a text can name an element: a letter, '_' or a non-ASCII character first, then also digits,
// '-' and '.'.
bool isElementName(std::string_view name);

}  // namespace game
