#pragma once

#include <string>

#include "localisation/TextTransform.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Text.hpp"

namespace game {

// Binds the text label of its scene object to a text key. The language manager refreshes it after every
// scene load (hidden labels too) and on every change of language. Scenes bind a label as
//   label.gameObject().addComponent<game::LanguageTextUIHelper>("SETTINGS", TextTransform::UpperCase);
// with the key as a literal, so the tests can check that every language has it.
class LanguageTextUIHelper : public engine::Component {
  public:
    LanguageTextUIHelper() = default;
    LanguageTextUIHelper(std::string textKey, TextTransform transform)
        : key(std::move(textKey)), textTransform(transform) {}

    // The label shows the key's text in the active language; without a label nothing happens.
    void UpdateLanguage();

    void references(engine::ReferenceVisitor& visit) override { visit(_component); }

    std::string key;
    TextTransform textTransform = TextTransform::Default;

  private:
    engine::Ref<engine::Text> _component;
};

}  // namespace game
