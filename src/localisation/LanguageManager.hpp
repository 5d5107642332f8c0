#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveKeys.hpp"
#include "localisation/TextFormat.hpp"
#include "localisation/TextTransform.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Sprite.hpp"

namespace game {

class LanguageTextUIHelper;

// Decides the language the game speaks and answers every text lookup. One per process, on its own scene
// object that survives scene loads. On the first run it picks the system's language when the collection
// has it; the choice is stored under "Language".
class LanguageManager : public engine::Component {
  public:
    static constexpr std::string_view kLanguageKey = SaveKeys::kLanguage;

    // One language of the collection, made once with all its values. The icon is none when the
    // language has no picture.
    class LanguageModel {
      public:
        LanguageModel(engine::SpriteHandle icon, std::string code, std::string name)
            : _icon(std::move(icon)), _code(std::move(code)), _name(std::move(name)) {}
        const engine::SpriteHandle& icon() const { return _icon; }
        const std::string& code() const { return _code; }
        const std::string& name() const { return _name; }

      private:
        engine::SpriteHandle _icon;
        std::string _code;
        std::string _name;
    };

    // Makes the manager on its own scene object on first access; nullptr while no engine runs.
    static LanguageManager* instance();

    // The stored language, or the collection's default when none is stored.
    std::string DefaultLanguage();
    // Stores a code of the collection and refreshes the bound texts; any other code is ignored.
    void setDefaultLanguage(std::string_view code);

    // "" for a key the active language lacks.
    std::string GetKeyValue(std::string_view key, TextTransform textTransform);
    // The transform applies to the template only; the values go in untouched.
    std::string GetKeyValueWithFormat(std::string_view key, TextTransform textTransform,
                                      std::span<const FormatValue> param);
    std::string GetKeyValueWithFormat(std::string_view key, TextTransform textTransform,
                                      std::initializer_list<FormatValue> param);

    // Every language of the collection in its order, built on the first call.
    const std::vector<LanguageModel>& GetLanguages();
    // The language whose code is exactly DefaultLanguage; nullptr when the collection lacks it.
    const LanguageModel* GetActiveLanguage();
    // The language's icon as a picture for images; none when it has no icon resource.
    engine::SpriteHandle GetLangIcon(std::string_view langCode);
    // The system's first preferred language (lower-case ISO 639), nullopt when it names none.
    std::optional<std::string> GetSystemLanguage() const;

    void UpdateGUIAll();

    void awake() override;
    void onSceneLoaded(const std::string& sceneName) override;
    void references(engine::ReferenceVisitor& visit) override { visit(texts); }

  private:
    void chooseSystemLanguage();
    void store(const std::string& code);
    const std::optional<std::string>& storedCode();

    static engine::Ref<LanguageManager> _instance;

    std::vector<engine::Ref<LanguageTextUIHelper>> texts;
    std::optional<std::vector<LanguageModel>> _Languages;
    // The stored choice, read once: every lookup needs it, and only this manager writes it.
    std::optional<std::string> storedCode_;
    bool storeRead_ = false;
};

// Makes the language manager, so the first run's choice is made before the first scene loads.
void startLanguages();

}  // namespace game
