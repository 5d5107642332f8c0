/*
 * Turns JSON text into checked values and readable error lines. Text goes through parse, then
 * readEntries wraps each list entry in an Object and hands it to the caller's callback, which
 * picks fields by key and asks each Value for the type and range it needs. A failed check throws
 * FieldError carrying the field's dotted name; readEntries catches it, adds the source and the
 * entry, and carries on with the next entry. The errors are both logged and returned.
 */
#include "core/ContentReader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"

namespace game::content {
namespace {

// Compared as well as shown: readEntries tells a syntax error from excess nesting by this text.
constexpr std::string_view kNotJson = "not JSON";

// Six significant digits without trailing zeros, so a float limit of 0.1, widened to
// 0.10000000149, still reads as 0.1.
std::string shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// An empty path adds no dot: "" and "size" give "size", while "body" and "size" give "body.size".
std::string join(std::string_view path, std::string_view key) {
    std::string name(path);
    if (!name.empty()) name += '.';
    return name.append(key);
}

// "'id' (#2)", "'id'" or "#2": how a line names an entry of a list.
std::string entryName(const Json& entry, std::size_t index, bool ordered) {
    // Runs while a FieldError is being handled, so the entry's shape is tested before at() and
    // get(), which would throw on a non-object or a missing id.
    const std::string position = "#" + std::to_string(index + 1);
    if (!entry.is_object() || !entry.contains("id") || !entry.at("id").is_string()) return position;
    const std::string id = "'" + entry.at("id").get<std::string>() + "'";
    return ordered ? id + " (" + position + ")" : id;
}

}  // namespace

Document parse(std::string_view text) {
    bool tooDeep = false;
    // The parser keeps its own stack; the bound is for whoever walks the document afterwards.
    const Json::parser_callback_t bound = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        // The outermost bracket opens at depth 0, so exactly kMaxDepth levels pass and the next
        // one trips the flag. From then on the callback refuses everything, which keeps the rest
        // out of the tree.
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    Document document{Json::parse(text, bound, false), {}};
    // The flag is tested first because a tree cut short by the callback need not come back marked
    // as discarded.
    if (tooDeep)
        document.problem = "nests deeper than " + std::to_string(kMaxDepth) + " levels";
    else if (document.json.is_discarded())
        document.problem = kNotJson;
    if (!document) document.json = Json();
    return document;
}

// Callers rely on this throwing: they go on to read the value without a further type test. An
// unnamed value, such as a whole list entry, is called 'entry'.
void Value::fail(const std::string& reason) const {
    throw FieldError("'" + (name_.empty() ? std::string("entry") : name_) + "' " + reason);
}

std::string Value::text() const {
    if (!json_.is_string()) fail("must be a text");
    return json_.get<std::string>();
}

std::string Value::nonEmptyText() const {
    std::string value = text();
    if (value.empty()) fail("must be a non-empty text");
    return value;
}

int Value::whole(int min, int max) const {
    // Goes by how the number is written: 3 passes, 3.0 is stored as floating point and is refused.
    if (!json_.is_number_integer()) fail("must be a whole number");
    // Unsigned: a number above the signed range reads as above the maximum, not wrapped.
    const bool huge = json_.is_number_unsigned() &&
                      json_.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max());
    const std::int64_t number = huge ? std::numeric_limits<std::int64_t>::max() : json_.get<std::int64_t>();
    if (number < min || number > max)
        fail("must be from " + std::to_string(min) + " to " + std::to_string(max) + ", is " +
             (huge ? json_.dump() : std::to_string(number)));
    // Lossless, since both limits are ints and the number lies between them.
    return static_cast<int>(number);
}

int Value::atLeast(int min) const {
    return whole(min, std::numeric_limits<int>::max());
}

float Value::number() const {
    if (!json_.is_number()) fail("must be a number");
    const double value = json_.get<double>();
    // Checked while still a double, because converting a value beyond float's range is undefined;
    // 1e39 stops here.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max())
        fail("is out of range, is " + json_.dump());
    return static_cast<float>(value);
}

float Value::number(float min, float max) const {
    const float value = number();
    if (!(value >= min && value <= max))
        fail("must be from " + shown(min) + " to " + shown(max) + ", is " + shown(value));
    return value;
}

float Value::positive() const {
    const float value = number();
    // Tests the narrowed float, so a tiny 1e-50 has already become 0 and is refused.
    if (!(value > 0.0f)) fail("must be above 0, is " + shown(value));
    return value;
}

float Value::notNegative() const {
    const float value = number();
    if (!(value >= 0.0f)) fail("must not be negative, is " + shown(value));
    return value;
}

bool Value::flag() const {
    if (!json_.is_boolean()) fail("must be true or false");
    return json_.get<bool>();
}

engine::Vec3 Value::vector() const {
    const bool ok = json_.is_array() && json_.size() == 3 &&
                    std::all_of(json_.begin(), json_.end(), [](const Json& v) { return v.is_number(); });
    if (!ok) fail("must be a list of three numbers");
    // Each component is read through its index, so one out of range is reported by its own name,
    // such as 'offset[1]'.
    return {(*this)[0].number(), (*this)[1].number(), (*this)[2].number()};
}

Object Value::object() const {
    return Object(json_, name_);
}

// Returns the count for the caller's loop over operator[]. A minimum of 0 lets an empty list
// through.
std::size_t Value::list(std::size_t min, std::string_view noun) const {
    const std::string many = std::string(noun) + "s";
    if (!json_.is_array()) fail("must be a list of " + many);
    if (json_.size() < min)
        fail("must hold at least " +
             (min == 1 ? "one " + std::string(noun) : std::to_string(min) + " " + many));
    return json_.size();
}

// The index must be below the count from list(): at() otherwise throws the JSON library's own
// exception, which readEntries does not catch.
Value Value::operator[](std::size_t index) const {
    return Value(json_.at(index), name_ + "[" + std::to_string(index) + "]");
}

void Value::failChoice(const std::vector<std::string_view>& words) const {
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Three words come out as "a, b or c": a comma before the second, "or" before the last.
        if (i > 0) list += i + 1 == words.size() ? " or " : ", ";
        list.append(words[i]);
    }
    fail("must be " + list);
}

Object::Object(const Json& json, std::string path) : json_(json), path_(std::move(path)) {
    if (!json_.is_object()) Value(json_, path_).fail("must be an object");
}

std::string Object::name(std::string_view key) const {
    return join(path_, key);
}

void Object::fail(std::string_view key, const std::string& reason) const {
    // The Value is built only to borrow its wording; it carries the key's name but the whole
    // object's JSON, as the key may be absent.
    Value(json_, name(key)).fail(reason);
}

Value Object::operator[](std::string_view key) const {
    if (!has(key)) fail(key, "is missing");
    return Value(json_.find(key).value(), name(key));
}

std::optional<Value> Object::optional(std::string_view key) const {
    // Only absence gives an empty result; a field that is present with the wrong type still fails
    // once it is read.
    if (!has(key)) return std::nullopt;
    return (*this)[key];
}

std::vector<std::string> readEntries(std::string_view text, std::string_view source, const EntryList& entries,
                                     const std::function<void(const Object&)>& read) {
    std::vector<std::string> errors;
    const std::string where(source);
    const Document document = parse(text);
    // A failed parse goes straight to end(), and find() on anything but an object also gives
    // end(), so both land in the branch below.
    const auto list = document ? document.json.find(entries.key) : document.json.end();
    if (!document.json.is_object() || list == document.json.end() || !list->is_array()) {
        // Nesting too deep is worth its own words; anything else is just not the expected shape.
        const bool misshapen = document || document.problem == kNotJson;
        errors.push_back(where + ": " +
                         (misshapen ? "not a JSON object with a '" + std::string(entries.key) + "' list"
                                    : document.problem));
    } else {
        for (std::size_t i = 0; i < list->size(); ++i) {
            try {
                // The empty path makes field names relative to the entry. Whatever the callback
                // did before a field failed is not undone here.
                read(Object((*list)[i], ""));
            } catch (const FieldError& error) {
                errors.push_back(where + ": " + std::string(entries.noun) + " " +
                                 entryName((*list)[i], i, entries.ordered) + ": " + error.what());
            }
        }
    }
    for (const std::string& error : errors)
        engine::log::error(error);
    return errors;
}

// Adds to the caller's list and logs just the new line. An empty file still counts as found; parse
// then rejects its text as not JSON.
std::optional<std::string> loadText(std::string_view path, std::vector<std::string>& errors) {
    std::optional<std::string> text = engine::resources().loadText(path);
    if (!text) {
        errors.push_back(std::string(path) + ": not found");
        engine::log::error(errors.back());
    }
    return text;
}

}  // namespace game::content
