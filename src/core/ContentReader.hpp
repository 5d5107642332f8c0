#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Vector.hpp"

// Reading the game's JSON content files (cars, garage, levels, ...): every bad field is reported in one
// form, "'engines[1].torque' must be a whole number", and a file names itself in every line.
namespace game::content {

using Json = nlohmann::json;

// Far deeper than any content file needs. Bounds what a damaged or hostile file can make a walk over
// the document do.
inline constexpr int kMaxDepth = 64;

// A bad field; what() names the field by its path and says what is wrong.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The document of a content text, or why there is none ("not JSON", "nests deeper than 64 levels").
struct Document {
    Json json;
    std::string problem;

    explicit operator bool() const { return problem.empty(); }
};

Document parse(std::string_view text);

class Object;

// A value of a content file with the path that names it in error lines.
class Value {
  public:
    Value(const Json& json, std::string name) : json_(json), name_(std::move(name)) {}

    const Json& json() const { return json_; }
    const std::string& name() const { return name_; }
    [[noreturn]] void fail(const std::string& reason) const;

    std::string text() const;
    std::string nonEmptyText() const;
    int whole(int min, int max) const;
    int atLeast(int min) const;
    // Any finite number.
    float number() const;
    float number(float min, float max) const;
    float positive() const;
    float notNegative() const;
    bool flag() const;
    engine::Vec3 vector() const;
    Object object() const;
    // A list of at least `min` entries, each called a `noun` in error lines; returns its size.
    std::size_t list(std::size_t min, std::string_view noun) const;
    // Entry `index` of a list.
    Value operator[](std::size_t index) const;

    // One of the names of `choices`, as its value.
    template <class T>
    T choice(std::initializer_list<std::pair<std::string_view, T>> choices) const {
        std::vector<std::string_view> words;
        for (const auto& [word, value] : choices) {
            if (json_.is_string() && json_.get_ref<const std::string&>() == word) return value;
            words.push_back(word);
        }
        failChoice(words);
    }

  private:
    [[noreturn]] void failChoice(const std::vector<std::string_view>& words) const;

    const Json& json_;
    std::string name_;
};

// A JSON object of a content file; "" names a list's entry itself.
class Object {
  public:
    Object(const Json& json, std::string path);

    const std::string& path() const { return path_; }
    std::string name(std::string_view key) const;
    [[noreturn]] void fail(std::string_view key, const std::string& reason) const;

    bool has(std::string_view key) const { return json_.contains(key); }
    // A member that must be there.
    Value operator[](std::string_view key) const;
    // A member that may be left out.
    std::optional<Value> optional(std::string_view key) const;
    // The "id" member: a non-empty text.
    std::string id() const { return (*this)["id"].nonEmptyText(); }

  private:
    const Json& json_;
    std::string path_;
};

// The list of entries a content file holds, and what its error lines call one.
struct EntryList {
    std::string_view key;
    std::string_view noun;
    // For lists whose order matters (levels are played in it): every line also gives the position.
    bool ordered = false;
};

// Reads each entry of the list `entries.key` of a content text with `read`. An entry whose read fails
// is left out with one line naming the source, the entry (its id or its position from 1) and the
// field; a text without such a list gives one line. The lines are logged and returned.
std::vector<std::string> readEntries(std::string_view text, std::string_view source, const EntryList& entries,
                                     const std::function<void(const Object&)>& read);

// The first of a list of records read from content whose `id` is exactly `id`; null when none is.
template <class T>
const T* findId(const std::vector<T>& records, std::string_view id) {
    for (const T& record : records)
        if (record.id == id) return &record;
    return nullptr;
}

// The text of a content resource; none when it is not there, with the line "<path>: not found" logged
// and added to `errors`.
std::optional<std::string> loadText(std::string_view path, std::vector<std::string>& errors);

}  // namespace game::content
