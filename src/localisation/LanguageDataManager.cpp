/*
 * Parses the language resource into an XML tree on the first lookup and serves names and texts
 * from it; icons are separate resources. Loading replaces the tree, indexes the language elements
 * by code and logs what is incomplete. A text lookup goes from the language code to that
 * language's cache entry, then to the key's original text, and last to its transformed form. The
 * index and the cache hold nodes that point into the tree, so each load empties both before it
 * resets the tree.
 */
#include "localisation/LanguageDataManager.hpp"

#include <unordered_set>

#include "localisation/LanguageIcon.hpp"
#include "localisation/LanguageTextUIHelper.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"

namespace game {
namespace {

namespace log = engine::log;

constexpr const char* kRoot = "LanguageCollection";
// Caps the names in one log line: of 11 missing keys, listed prints the first 8 and then "and 3
// more".
constexpr std::size_t kListedInLog = 8;

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Bytes are tested, not characters: in UTF-8 each byte of a non-ASCII character is 0x80 or above.
// The cast matters where char is signed, since such a byte would be negative there and fail the
// comparison.
bool isNameStart(char c) {
    return isAsciiLetter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool isNameCharacter(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The next node in document order below root, or none after the last one. A walk without recursion:
// a broken resource may nest elements deeper than the stack would take.
pugi::xml_node nextBelow(pugi::xml_node node, pugi::xml_node root) {
    if (node.first_child()) return node.first_child();
    // With no child to enter, climb until a node has a following sibling. Reaching root ends the
    // walk, so siblings of root are not visited. In <a>x<b>y</b>z</a>, the step after y climbs to
    // b and returns z.
    for (; node && node != root; node = node.parent())
        if (node.next_sibling()) return node.next_sibling();
    return {};
}

std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < kListedInLog; ++i)
        out += (i ? ", " : "") + names[i];
    if (names.size() > kListedInLog) out += " and " + std::to_string(names.size() - kListedInLog) + " more";
    return out;
}

// Only the first element of a name counts, so a repeated one is not listed again.
std::vector<std::string> childNames(pugi::xml_node parent) {
    std::vector<std::string> names;
    // The views point at names inside the tree, which does not change during the loop.
    std::unordered_set<std::string_view> seen;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && seen.insert(child.name()).second)
            names.emplace_back(child.name());
    return names;
}

// CachedText::transformed has 5 slots. A value beyond them shares slot 0, which cachedText fills
// with the untransformed text.
std::size_t transformSlot(TextTransform transform) {
    auto slot = static_cast<std::size_t>(transform);
    return slot < 5 ? slot : 0;
}

}  // namespace

// Joins text that child elements or CDATA sections split: the content a<b>c</b>d gives "acd". An
// empty node gives "".
std::string elementText(pugi::xml_node element) {
    std::string text;
    for (pugi::xml_node node = nextBelow(element, element); node; node = nextBelow(node, element))
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
    return text;
}

// Lookups use this to turn away malformed codes and keys: "pt-BR" passes, while "", "1A" and "A B"
// do not.
bool isElementName(std::string_view name) {
    if (name.empty() || !isNameStart(name.front())) return false;
    for (char c : name)
        if (!isNameCharacter(c)) return false;
    return true;
}

LanguageDataManager& LanguageDataManager::instance() {
    static LanguageDataManager store;
    return store;
}

// After loading there is always such a root, because a failed load or a foreign root element is
// replaced by an empty collection. Callers can therefore append below it.
pugi::xml_node LanguageDataManager::GetRoot() {
    ensureLoaded();
    return langs.child(kRoot);
}

pugi::xml_node LanguageDataManager::GetLang() {
    return childOrAppended(GetRoot(), "Languages");
}

pugi::xml_node LanguageDataManager::GetKeys() {
    return childOrAppended(GetRoot(), "Keys");
}

std::vector<std::string> LanguageDataManager::KeysToArray() {
    return childNames(GetKeys());
}

std::vector<std::string> LanguageDataManager::GetLangCodes() {
    return childNames(GetLang());
}

pugi::xml_node LanguageDataManager::GetLanguage(std::string_view langCode) {
    if (!isElementName(langCode)) return {};
    ensureLoaded();
    // The index is filled at load only; a language element appended to the tree afterwards is not
    // found here.
    auto found = languages_.find(langCode);
    return found == languages_.end() ? pugi::xml_node() : found->second;
}

std::optional<std::string> LanguageDataManager::GetLangName(std::string_view langCode) {
    pugi::xml_node language = GetLanguage(langCode);
    if (!language) return std::nullopt;
    pugi::xml_node name = language.child("name");
    // Only a missing name element falls back to the code; an empty one gives an empty name.
    return name ? elementText(name) : std::string(langCode);
}

pugi::xml_node LanguageDataManager::GetTranslateList(std::string_view langCode) {
    return GetTranslateList(GetLanguage(langCode));
}

pugi::xml_node LanguageDataManager::GetTranslateList(pugi::xml_node lang) {
    if (!lang) return {};
    return childOrAppended(lang, "translates");
}

std::string LanguageDataManager::GetLangTranslateValue(std::string_view langCode, std::string_view key,
                                                       TextTransform textTransform) {
    // Checked before the cache is touched, so malformed keys leave no entries in it.
    if (!isElementName(key)) return {};
    LanguageTexts* language = textsOf(langCode);
    if (!language) return {};
    CachedText& text = cachedText(*language, key);
    std::optional<std::string>& transformed = text.transformed[transformSlot(textTransform)];
    // Runs once per language, key and slot. The case rules depend on the language code alone and
    // each language has its own cache entry, so the rules need no place in the cache.
    if (!transformed) transformed = CaseSensitive(text.original, textTransform, caseRulesFor(langCode));
    return *transformed;
}

std::string LanguageDataManager::GetLangTranslateValue(std::string_view key, TextTransform textTransform) {
    // The default is read from the tree on each call, so setDefaultLang takes effect without
    // clearing the cache.
    return GetLangTranslateValue(DefaultLang(), key, textTransform);
}

std::string LanguageDataManager::CaseSensitive(std::string_view text, TextTransform tCase, CaseRules rules) {
    return transformText(text, tCase, rules);
}

engine::SpriteHandle LanguageDataManager::GetLanguageTexture(std::string_view langCode) {
    // A valid name has no slash and does not begin with a dot, so the path names an entry directly
    // under the icon prefix.
    if (!isElementName(langCode)) return nullptr;
    const std::string path = std::string(LanguageIconPath) + std::string(langCode);
    std::optional<std::vector<std::uint8_t>> bytes = engine::resources().loadBytes(path);
    return bytes ? decodeLanguageIcon(*bytes, path) : nullptr;
}

std::string LanguageDataManager::DefaultLang() {
    pugi::xml_node element = GetRoot().child("DefaultLang");
    return element ? elementText(element) : std::string();
}

void LanguageDataManager::setDefaultLang(std::string_view langCode) {
    pugi::xml_node element = childOrAppended(GetRoot(), "DefaultLang");
    // elementText joins all the text below an element: without this, setting FR over EN would read
    // back as "ENFR".
    element.remove_children();
    // set_value needs a zero-terminated string, which a string_view does not promise. pugixml
    // copies the text, so the temporary may go afterwards.
    element.append_child(pugi::node_pcdata).set_value(std::string(langCode).c_str());
}

void LanguageDataManager::LoadLastSavedData() {
    const engine::Resources& resources = engine::resources();
    std::optional<std::string> text = resources.loadText(EditorLanguagesFileName);
    std::optional<std::filesystem::path> file = text ? resources.find(EditorLanguagesFileName) : std::nullopt;
    if (!text) {
        log::error("languages: the resource 'languages' cannot be read; every text is empty");
        // A failed read counts as loaded too; otherwise each lookup would try the resource and log
        // the error again.
        loaded_ = true;
        cache_.clear();
        languages_.clear();
        useEmptyCollection();
        return;
    }
    loadFromText(*text, file ? file->string() : std::string(EditorLanguagesFileName));
    log::info("Loaded Last Saved Data");
}

void LanguageDataManager::UpdateGUIAll() {
    // UpdateLanguage dereferences LanguageManager::instance(), which is null while no engine runs.
    if (!engine::Engine::running()) return;
    for (LanguageTextUIHelper* text : engine::GameObject::findObjectsOfType<LanguageTextUIHelper>(true))
        text->UpdateLanguage();
}

void LanguageDataManager::loadFromText(std::string_view text, std::string_view source) {
    // Set before the lookups below, since GetLang and reportContent go through ensureLoaded and
    // would otherwise start another load.
    loaded_ = true;
    cache_.clear();
    languages_.clear();
    langs.reset();
    const std::string where = "languages: " + std::string(source);
    // parse_ws_pcdata_single keeps whitespace only where it is an element's sole content, so a
    // text of one space survives while the indentation between elements is dropped. load_buffer
    // copies its input, so text need not outlive the call.
    pugi::xml_parse_result result =
        langs.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        log::error(where + ": " +
                   (result.status == pugi::status_no_document_element
                        ? std::string("holds no XML element")
                        : "not well-formed XML (" + std::string(result.description()) + " at byte " +
                              std::to_string(result.offset) + ")") +
                   "; every text is empty");
        useEmptyCollection();
        return;
    }
    if (std::string_view(langs.document_element().name()) != kRoot) {
        log::error(where + ": the root element is '" + langs.document_element().name() + "', not '" + kRoot +
                   "'; every text is empty");
        useEmptyCollection();
        return;
    }
    // Must come before reportContent, whose GetLanguage calls read this index.
    languages_ = firstChildren(GetLang());
    reportContent(where);
}

void LanguageDataManager::ensureLoaded() {
    if (!loaded_) LoadLastSavedData();
}

// The reset invalidates every node taken from the tree, so cache_ and languages_ must already be
// empty here.
void LanguageDataManager::useEmptyCollection() {
    langs.reset();
    langs.append_child(kRoot);
}

// Translators read these lines: a language without a name or a key without a text shows up at start.
void LanguageDataManager::reportContent(std::string_view where) {
    const std::vector<std::string> codes = GetLangCodes();
    const std::vector<std::string> keys = KeysToArray();
    for (const std::string& code : codes) {
        pugi::xml_node language = GetLanguage(code);
        if (!language.child("name"))
            log::warning(std::string(where) + ": language '" + code + "' has no 'name'; showing its code");
        // Uses child rather than GetTranslateList, so that reporting adds no empty translates to
        // the tree. A language without one counts every key as missing.
        const StringMap<pugi::xml_node> texts = firstChildren(language.child("translates"));
        std::vector<std::string> missing;
        for (const std::string& key : keys)
            if (!texts.contains(key)) missing.push_back(key);
        if (!missing.empty())
            log::warning(std::string(where) + ": language '" + code + "' has no text for " +
                         std::to_string(missing.size()) + " key(s): " + listed(missing));
    }
    const std::string defaultLang = DefaultLang();
    // A missing or empty DefaultLang gives "", which is no valid name, so it is warned about here
    // as well.
    if (!GetLanguage(defaultLang))
        log::warning(std::string(where) + ": 'DefaultLang' ('" + defaultLang +
                     "') names no language of the collection");
    log::info(std::string(where) + ": " + std::to_string(codes.size()) + " language(s) (" + listed(codes) +
              "), " + std::to_string(keys.size()) + " key(s), default '" + defaultLang + "'");
}

// Searching children by name one at a time is linear in the children; a collection of many keys needs
// every name found at once.
LanguageDataManager::StringMap<pugi::xml_node> LanguageDataManager::firstChildren(pugi::xml_node parent) {
    StringMap<pugi::xml_node> children;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) children.try_emplace(child.name(), child);
    return children;
}

pugi::xml_node LanguageDataManager::childOrAppended(pugi::xml_node parent, const char* name) {
    pugi::xml_node child = parent.child(name);
    return child ? child : parent.append_child(name);
}

// The first request for a language indexes its translates; elements appended to them later are not
// seen. The pointer stays good while other languages are added, since unordered_map does not move
// its elements, but a new load ends it. An unknown language gives null and is not cached.
LanguageDataManager::LanguageTexts* LanguageDataManager::textsOf(std::string_view langCode) {
    ensureLoaded();
    if (auto found = cache_.find(langCode); found != cache_.end()) return &found->second;
    pugi::xml_node translates = GetTranslateList(langCode);
    if (!translates) return nullptr;
    return &cache_.emplace(std::string(langCode), LanguageTexts{firstChildren(translates), {}}).first->second;
}

// A key the language lacks is cached as "", so it is searched for only once. The reference lasts
// until the next load.
LanguageDataManager::CachedText& LanguageDataManager::cachedText(LanguageTexts& language,
                                                                 std::string_view key) {
    if (auto found = language.texts.find(key); found != language.texts.end()) return found->second;
    auto element = language.elements.find(key);
    CachedText text{element != language.elements.end() ? elementText(element->second) : std::string(), {}};
    // Slot 0 is ready from the start, so a transform that maps to it never reaches CaseSensitive.
    text.transformed[0] = text.original;
    return language.texts.emplace(std::string(key), std::move(text)).first->second;
}

}  // namespace game
