#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// The keyless scrambler of stored texts (money, purchase and level states, air heights).
// A character is a Unicode code point of the UTF-8 text; a byte that does not start a valid
// sequence is a character of its own, so any bytes pass through unchanged.
class Encryption {
  public:
    Encryption() = delete;

    // Takes the characters from last to first, the k-th followed by k random alphabet characters.
    static std::string Encrypt(std::string_view value);
    // Recovers what Encrypt scrambled; on any other text it still returns some text.
    static std::string Decrypt(std::string_view value);
    // `length` random alphabet characters (61 of the 62 are ever drawn).
    static std::string randomChar(int length);
    // The characters of `value` in reverse order.
    static std::string strrev(std::string_view value);
    // A random integer in [min, max) from a generator made for this call alone; min when the range is empty.
    static int randomInt(int min, int max);

    // The characters of a text, each a view of its bytes.
    static std::vector<std::string_view> characters(std::string_view text);

    static constexpr std::string_view alphabet =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
};

}  // namespace game
