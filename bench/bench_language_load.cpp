// Loading a language collection of 100,000 keys in two languages, with its content report, and looking up
// every key once, against a plain pugixml parse of the same document that builds a hash map per language
// and looks every key up in it. Both must take time linear in the keys: the ratio stays near a constant
// as the collection grows.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "localisation/LanguageDataManager.hpp"
#include "platform/log/Log.hpp"

namespace {

using game::LanguageDataManager;
using game::TextTransform;

const std::vector<std::string> kCodes = {"EN", "TR"};

std::string keyName(int i) {
    return "KEY_" + std::to_string(i);
}

// Every key in Keys; EN has every text, TR lacks every tenth, so the report has something to list.
std::string collection(int keys) {
    std::string xml = "<LanguageCollection><Keys>";
    for (int i = 0; i < keys; ++i)
        xml += "<" + keyName(i) + "/>";
    xml += "</Keys><Languages>";
    for (const std::string& code : kCodes) {
        xml += "<" + code + "><name>" + code + "</name><translates>";
        for (int i = 0; i < keys; ++i)
            if (code == "EN" || i % 10 != 0)
                xml += "<" + keyName(i) + ">" + code + " text " + std::to_string(i) + "</" + keyName(i) + ">";
        xml += "</translates></" + code + ">";
    }
    return xml + "</Languages><DefaultLang>EN</DefaultLang></LanguageCollection>";
}

// The number of bytes of every key's text in TR, looked up once each.
std::size_t storeLoad(std::string_view xml, const std::vector<std::string>& keys) {
    LanguageDataManager& store = LanguageDataManager::instance();
    store.loadFromText(xml, "bench");
    std::size_t bytes = store.GetLangCodes().size() + store.KeysToArray().size();
    for (const std::string& key : keys)
        bytes += store.GetLangTranslateValue("TR", key, TextTransform::Default).size();
    return bytes;
}

std::size_t plainLoad(std::string_view xml, const std::vector<std::string>& keys) {
    pugi::xml_document document;
    document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    pugi::xml_node root = document.child("LanguageCollection");
    std::unordered_set<std::string_view> keySet;
    for (pugi::xml_node key : root.child("Keys").children())
        keySet.insert(key.name());
    std::unordered_map<std::string_view, std::unordered_map<std::string_view, pugi::xml_node>> languages;
    std::size_t missing = 0;
    for (pugi::xml_node language : root.child("Languages").children()) {
        auto& texts = languages[language.name()];
        for (pugi::xml_node text : language.child("translates").children())
            texts.emplace(text.name(), text);
        for (std::string_view key : keySet)
            missing += texts.count(key) ? 0 : 1;
    }
    benchmark::DoNotOptimize(missing);
    std::size_t bytes = languages.size() + keySet.size();
    const auto& tr = languages["TR"];
    for (const std::string& key : keys)
        if (auto found = tr.find(key); found != tr.end())
            bytes += std::string(found->second.text().get()).size();
    return bytes;
}

struct Fixture {
    std::string xml;
    std::vector<std::string> keys;
    explicit Fixture(int count) : xml(collection(count)) {
        engine::log::setEchoToStderr(false);
        for (int i = 0; i < count; ++i)
            keys.push_back(keyName(i));
        // Both must have read the same texts.
        if (storeLoad(xml, keys) != plainLoad(xml, keys)) {
            std::cerr << "the store and the plain parse read different texts\n";
            std::abort();
        }
    }
};

const Fixture& fixture(int count) {
    static std::unordered_map<int, Fixture> made;
    return made.try_emplace(count, count).first->second;
}

void plainParseAndHashMaps(benchmark::State& state) {
    const Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(plainLoad(f.xml, f.keys));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class Load>
double secondsOf(Load load) {
    const auto start = std::chrono::steady_clock::now();
    load();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reports its time over the plain parse's, timed alternately in the same run.
void collectionLoad(benchmark::State& state) {
    const Fixture& f = fixture(static_cast<int>(state.range(0)));
    double store = 0.0, plain = 0.0;
    for (auto _ : state) {
        store += secondsOf([&] { benchmark::DoNotOptimize(storeLoad(f.xml, f.keys)); });
        state.PauseTiming();
        plain += secondsOf([&] { benchmark::DoNotOptimize(plainLoad(f.xml, f.keys)); });
        state.ResumeTiming();
    }
    state.counters["plain_parse_ratio"] = store / plain;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// 10,000 keys beside 100,000: a linear load takes ten times as long for ten times the keys.
BENCHMARK(plainParseAndHashMaps)
    ->Name("pugixml_parse_and_hash_maps")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(collectionLoad)
    ->Name("LanguageDataManager_load_and_look_up")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
