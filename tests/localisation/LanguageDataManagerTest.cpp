/*
 * Checks the store that reads the language collection from XML and answers lookups by language
 * code and key. Tests write a collection through LanguageFiles, which makes the single shared
 * store reload, and then query that store. They cover order, casing, missing entries and text
 * decoding, then broken resources and random bytes. Because the store outlives each test, every
 * case loads its own collection first, and LanguageFiles puts the shipped one back at the end.
 */
#include "localisation/LanguageDataManager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "localisation/LanguageFixture.hpp"
#include "localisation/TextTransform.hpp"
#include "platform/log/Log.hpp"

namespace {

using game::LanguageDataManager;
using game::TextTransform;
using testing_support::kSmallCollection;
using testing_support::LanguageFiles;
using Codes = std::vector<std::string>;

class LanguageData : public ::testing::Test {
  protected:
    LanguageData() { files.useCollection(kSmallCollection); }
    LanguageDataManager& store() { return LanguageDataManager::instance(); }

    // Must come before the files: the constructor's load already reports missing keys, and a test
    // below reads those lines.
    engine::log::Capture log;
    LanguageFiles files;
};

// TR comes first in the document and DE last, so a sorted result such as DE, EN, TR would fail
// here.
TEST_F(LanguageData, CodesAndKeysComeInDocumentOrder) {
    EXPECT_EQ(store().GetLangCodes(), (Codes{"TR", "EN", "DE"}));
    EXPECT_EQ(store().KeysToArray(), (Codes{"HELLO", "ONLY_TR", "CITY", "DISTANCE"}));
    EXPECT_EQ(store().GetLangName("TR"), "Türkçe");
    EXPECT_EQ(store().GetLangName("XX"), std::nullopt);
    EXPECT_EQ(store().DefaultLang(), "EN");
}

// A lookup that finds nothing gives an empty string, whether the language, the key or the text is
// missing. It does not borrow from DefaultLang or another language, so gaps stay visible to the
// caller.
TEST_F(LanguageData, LooksUpAndTransformsWithoutFallingBack) {
    EXPECT_EQ(store().GetLangTranslateValue("TR", "CITY", TextTransform::UpperCase), "İSTANBUL");
    EXPECT_EQ(store().GetLangTranslateValue("TR", "CITY", TextTransform::Default), "istanbul");
    EXPECT_EQ(store().GetLangTranslateValue("TR", "ONLY_TR", TextTransform::Default), "yalnız");
    EXPECT_EQ(store().GetLangTranslateValue("EN", "ONLY_TR", TextTransform::Default), "")
        << "a key missing in EN is empty there, though TR has it";
    EXPECT_EQ(store().GetLangTranslateValue("DE", "CITY", TextTransform::UpperCase), "");
    EXPECT_EQ(store().GetLangTranslateValue("tr", "CITY", TextTransform::Default), "")
        << "codes match exactly";
    EXPECT_EQ(store().GetLangTranslateValue("", "CITY", TextTransform::Default), "");
    // The overload without a code reads the default language, here EN, hence "London" and not
    // "Istanbul".
    EXPECT_EQ(store().GetLangTranslateValue("CITY", TextTransform::Capitalize), "London") << "DefaultLang EN";
    // Strings that cannot be element names, or that look like markup, count as unknown keys and
    // give an empty text.
    for (const char* key : {"", "TWO WORDS", "1ST", "A:B", "<HELLO>"})
        EXPECT_EQ(store().GetLangTranslateValue("EN", key, TextTransform::Default), "") << key;
}

// Casing follows the language's code, not the machine's locale. Turkish pairs i with İ and ı with
// I, so "git" becomes "GİT" while English "drive" becomes "DRIVE".
TEST_F(LanguageData, EachLanguageIsCasedByItsOwnRules) {
    EXPECT_EQ(store().GetLangTranslateValue("TR", "HELLO", TextTransform::UpperCase), "MERHABA");
    EXPECT_EQ(store().GetLangTranslateValue("TR", "CITY", TextTransform::UpperCase), "İSTANBUL");
    files.useCollection(R"(<LanguageCollection><Languages>
      <EN><name>English</name><translates><DRIVE>drive</DRIVE></translates></EN>
      <TR><name>Türkçe</name><translates><DRIVE>sür git</DRIVE></translates></TR>
    </Languages><Keys><DRIVE/></Keys><DefaultLang>EN</DefaultLang></LanguageCollection>)");
    EXPECT_EQ(store().GetLangTranslateValue("EN", "DRIVE", TextTransform::UpperCase), "DRIVE");
    EXPECT_EQ(store().GetLangTranslateValue("TR", "DRIVE", TextTransform::UpperCase), "SÜR GİT");
    EXPECT_EQ(game::transformText("handling", TextTransform::UpperCase, game::caseRulesFor("EN")),
              "HANDLING");
    EXPECT_EQ(game::transformText("INFO", TextTransform::LowerCase, game::caseRulesFor("EN")), "info");
    EXPECT_EQ(game::transformText("INFO", TextTransform::LowerCase, game::caseRulesFor("tr")), "ınfo");
    EXPECT_EQ(game::caseRulesFor("AZ"), game::CaseRules::Turkish);
    EXPECT_EQ(game::caseRulesFor("DE"), game::CaseRules::Standard);
}

// A default set in memory lasts until the next load, which takes the value from the document
// again. The second collection has no DefaultLang, so TR is forgotten and the default is empty.
TEST_F(LanguageData, TheDefaultLanguageCanBeChangedInMemory) {
    store().setDefaultLang("TR");
    EXPECT_EQ(store().GetLangTranslateValue("HELLO", TextTransform::UpperCase), "MERHABA");
    files.useCollection(
        "<LanguageCollection><Languages><EN><name>English</name></EN></Languages>"
        "</LanguageCollection>");
    EXPECT_EQ(store().DefaultLang(), "");
    EXPECT_EQ(store().GetLangTranslateValue("HELLO", TextTransform::Default), "");
    store().setDefaultLang("EN");
    EXPECT_EQ(store().DefaultLang(), "EN");
    // EN has a name but no translates element here. The caller still gets a usable, empty node,
    // while an unknown code gives a node that tests false.
    EXPECT_TRUE(store().GetTranslateList("EN")) << "a language without translates gets an empty one";
    EXPECT_FALSE(store().GetTranslateList("XX"));
}

// Texts come back as written, outer and inner spaces included, even when a single space is all
// there is. Entities are decoded (&#x130; is İ), CDATA is taken literally, and the text inside
// nested elements is joined in order, so a, b and c give "abc".
TEST_F(LanguageData, TextsKeepInnerWhitespaceAndDecodeEntities) {
    files.useCollection(R"(<LanguageCollection><Languages>
        <EN><translates>
          <SPACES>  two  spaces  </SPACES><AMP>fish &amp; chips &#x130;</AMP>
          <CDATA><![CDATA[<b>{0}</b>]]></CDATA><MIXED>a<i>b</i>c</MIXED><BLANK> </BLANK>
        </translates></EN>
        <EN><translates><SPACES>second EN is ignored</SPACES></translates></EN>
      </Languages></LanguageCollection>)");
    auto text = [&](const char* key) {
        return store().GetLangTranslateValue("EN", key, TextTransform::Default);
    };
    EXPECT_EQ(text("SPACES"), "  two  spaces  ");
    EXPECT_EQ(text("AMP"), "fish & chips İ");
    EXPECT_EQ(text("CDATA"), "<b>{0}</b>");
    EXPECT_EQ(text("MIXED"), "abc");
    EXPECT_EQ(text("BLANK"), " ");
    // The second EN element neither adds a code nor replaces the SPACES text of the first.
    EXPECT_EQ(store().GetLangCodes(), Codes{"EN"}) << "only the first element of a name counts";
    EXPECT_EQ(store().GetLangName("EN"), "EN") << "a language without a name shows its code";
    EXPECT_TRUE(log.contains("'EN' has no 'name'"));
}

// Every level adds one x after its opening tag, so the joined text is exactly 200000 of them. A
// reader calling itself once per level could exhaust the stack at this depth.
TEST_F(LanguageData, ADeeplyNestedTextIsReadWithoutRecursion) {
    constexpr int depth = 200000;
    std::string nested;
    for (int i = 0; i < depth; ++i)
        nested += "<i>x";
    for (int i = 0; i < depth; ++i)
        nested += "</i>";
    files.useCollection("<LanguageCollection><Languages><EN><translates><DEEP>" + nested +
                        "</DEEP><NEXT>n</NEXT></translates></EN></Languages></LanguageCollection>");
    EXPECT_EQ(store().GetLangTranslateValue("EN", "DEEP", TextTransform::Default), std::string(depth, 'x'));
    // The walk over DEEP has to stop at its own closing tag: its text must not take in the n of
    // NEXT, and NEXT must still be found.
    EXPECT_EQ(store().GetLangTranslateValue("EN", "NEXT", TextTransform::Default), "n");
}

// Gaps are counted against the Keys list of four. EN lacks only ONLY_TR; DE has only HELLO and so
// lacks the other three, named in the order of Keys.
TEST_F(LanguageData, ReportsKeysALanguageLacks) {
    EXPECT_TRUE(log.contains("language 'EN' has no text for 1 key(s): ONLY_TR"));
    EXPECT_TRUE(log.contains("language 'DE' has no text for 3 key(s): ONLY_TR, CITY, DISTANCE"));
}

// The first lookup makes the old text one that has already been served. After the reload the same
// request must give the new text, and TR, which the new collection lacks, must give nothing.
TEST_F(LanguageData, ReloadingDropsTheTextsOfTheOldCollection) {
    EXPECT_EQ(store().GetLangTranslateValue("EN", "HELLO", TextTransform::UpperCase), "HELLO");
    files.useCollection(
        "<LanguageCollection><Languages><EN><translates><HELLO>howdy</HELLO></translates></EN></Languages>"
        "</LanguageCollection>");
    EXPECT_EQ(store().GetLangTranslateValue("EN", "HELLO", TextTransform::UpperCase), "HOWDY");
    EXPECT_EQ(store().GetLangTranslateValue("TR", "HELLO", TextTransform::Default), "");
}

// One unusable resource and a piece of the log line it should cause. The name is also used as the
// test's name, so it has to be unique and made of letters, digits or underscores.
struct BadResource {
    const char* name;
    std::optional<std::string> content;  // nullopt: no file at all
    const char* logged;
};

class BrokenResources : public ::testing::TestWithParam<BadResource> {};

// Whatever is wrong with the resource, the store ends up empty instead of keeping the collection
// it held before, and lookups give empty strings.
TEST_P(BrokenResources, GiveALogLineAndEmptyTexts) {
    const BadResource& bad = GetParam();
    LanguageFiles files;
    engine::log::Capture log;
    if (bad.content) {
        files.useCollection(*bad.content);
    } else {
        // Nothing has written the file in this fresh folder yet; remove() accepts that, and the
        // reload then finds no resource.
        std::filesystem::remove(files.dir / "languages.xml");
        files.reload();
    }
    LanguageDataManager& store = LanguageDataManager::instance();
    EXPECT_TRUE(log.contains(bad.logged)) << bad.name;
    // With no file at all there is no path to report, so only the cases with content expect one in
    // the log.
    if (bad.content) {
        EXPECT_TRUE(log.contains((files.dir / "languages.xml").string())) << "names the file";
    }
    EXPECT_TRUE(store.GetLangCodes().empty());
    EXPECT_TRUE(store.KeysToArray().empty());
    EXPECT_EQ(store.DefaultLang(), "");
    EXPECT_EQ(store.GetLangTranslateValue("EN", "HELLO", TextTransform::UpperCase), "");
    EXPECT_EQ(store.GetLangTranslateValue("HELLO", TextTransform::Default), "");
}

// The Garbage case gives its length of 5 explicitly because it contains a zero byte; built from
// the bare literal, the string would end there. Text without any element, such as "EN=English", is
// reported as holding no XML element rather than as badly formed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenResources,
    ::testing::Values(BadResource{"Missing", std::nullopt, "the resource 'languages' cannot be read"},
                      BadResource{"Empty", "", "holds no XML element"},
                      BadResource{"Blank", " \n\t", "holds no XML element"},
                      BadResource{"Unclosed", "<LanguageCollection><Languages><EN>", "not well-formed XML"},
                      BadResource{"NotXml", "EN=English", "holds no XML element"},
                      BadResource{"Garbage", std::string("\xff\xfe<\x00\x01", 5), "not well-formed XML"},
                      BadResource{"OtherRoot", "<Languages><EN><name>English</name></EN></Languages>",
                                  "the root element is 'Languages', not 'LanguageCollection'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever bytes the resource holds, loading and every lookup return without harm.
TEST(LanguageDataFuzz, ArbitraryBytesNeverBreakTheStore) {
    // Swallows the log lines that up to 1500 broken documents would otherwise print.
    engine::log::Capture quiet;
    LanguageFiles files;
    LanguageDataManager& store = LanguageDataManager::instance();
    // A fixed seed gives the same sequence in each run, so a failing round can be repeated.
    std::mt19937 random(20261222);
    const std::string valid(kSmallCollection);
    for (int round = 0; round < 1500; ++round) {
        std::string bytes = valid;
        // Every third round, 500 in all, uses 0 to 199 random bytes. The other 1000 start from the
        // valid collection and change it slightly, which gets further into the reader than pure
        // noise does.
        if (round % 3 == 0) {
            bytes.assign(random() % 200, '\0');
            for (char& c : bytes)
                c = static_cast<char>(random());
        } else {
            // One to eight edits, each overwriting a byte, erasing up to 16 bytes or inserting one
            // character that matters to XML or to placeholders.
            for (int edits = 1 + random() % 8; edits > 0; --edits) {
                std::size_t at = random() % bytes.size();
                switch (random() % 3) {
                    case 0:
                        bytes[at] = static_cast<char>(random());
                        break;
                    case 1:
                        // The start is always inside the string, and erase() stops at its end when
                        // fewer bytes are left than asked for.
                        bytes.erase(at, 1 + random() % 16);
                        break;
                    default:
                        // The literal holds nine chosen characters, the last a written zero byte,
                        // so indexes 0 to 8 reach all of them.
                        bytes.insert(at, 1, "<>&/\"'{}\0"[random() % 9]);
                        break;
                }
                // The next edit takes a remainder by the size, which must not be zero.
                if (bytes.empty()) bytes = "<";
            }
        }
        // Loads straight from memory, so no round has to write a file.
        store.loadFromText(bytes, "fuzz");
        for (const std::string& code : store.GetLangCodes()) {
            // A code the store lists must also be one it can find, however damaged the document
            // was.
            ASSERT_TRUE(store.GetLanguage(code)) << code;
            store.GetLangName(code);
            for (const std::string& key : store.KeysToArray())
                for (int transform = 0; transform <= 4; ++transform)
                    store.GetLangTranslateValue(code, key, static_cast<TextTransform>(transform));
        }
        store.GetLangTranslateValue("HELLO", TextTransform::Capitalize);
    }
}

}  // namespace
