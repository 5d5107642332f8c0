/*
 * Turns clips into WAV bytes and back. encode() lays out a fixed header followed by the samples,
 * and write() puts those bytes into a file. decode() walks the chunks in file order through a
 * Reader whose position moves with each read; it remembers the format and returns a clip at the
 * first data chunk. A failed check ends the decoding with a null clip and a text that says what
 * was wrong.
 */
#include "platform/audio/WavFile.hpp"

#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

#include "platform/log/Log.hpp"

namespace engine::wav {
namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kBits = 16;
constexpr std::uint32_t kMaxRate = 192000;

// Writes the lowest byte first, whatever the machine's own order: 44100 (0xAC44) as a 16-bit
// number becomes 0x44, 0xAC.
template <class Number>
void put(std::vector<std::uint8_t>& out, Number value) {
    for (std::size_t byte = 0; byte < sizeof(Number); ++byte)
        out.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(value) >> (8 * byte)) & 0xffu));
}

void putTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

// Little-endian reads that never run past the end.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - at_; }
    // The caller must have checked left() first: neither subspan() nor the indexing in number()
    // tests the bounds. The returned span points into the caller's bytes and copies nothing.
    std::span<const std::uint8_t> take(std::size_t count) {
        const std::span<const std::uint8_t> part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }
    // size is at most 4, the width of the result.
    std::uint32_t number(std::size_t size) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += size;
        return value;
    }
    // Steps over the tag even when it does not match; only when too few bytes are left does the
    // position stay put.
    bool tag(std::string_view expected) {
        if (left() < expected.size()) return false;
        const bool same = std::memcmp(bytes_.data() + at_, expected.data(), expected.size()) == 0;
        at_ += expected.size();
        return same;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

struct Format {
    std::uint16_t code = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// The reads follow the order of the fields in the chunk, so they cannot be rearranged. The chunk
// must hold at least 16 bytes, which decode() checks; anything after them is ignored.
Format readFormat(std::span<const std::uint8_t> chunk) {
    Reader in(chunk);
    Format format;
    format.code = static_cast<std::uint16_t>(in.number(2));
    format.channels = static_cast<std::uint16_t>(in.number(2));
    format.rate = in.number(4);
    in.number(4);  // bytes per second: follows from the rest
    format.blockAlign = static_cast<std::uint16_t>(in.number(2));
    format.bits = static_cast<std::uint16_t>(in.number(2));
    return format;
}

// Empty when the format is one we play.
std::string formatFault(const Format& f) {
    if (f.code != kPcm) return "format code " + std::to_string(f.code) + " is not PCM (1)";
    if (f.channels != 1 && f.channels != 2)
        return "channels " + std::to_string(f.channels) + " is not 1 or 2";
    if (f.rate == 0 || f.rate > kMaxRate)
        return "sample rate " + std::to_string(f.rate) + " is not within 1.." + std::to_string(kMaxRate);
    if (f.bits != kBits) return "bits per sample " + std::to_string(f.bits) + " is not 16";
    // A frame is one 2-byte sample per channel: 2 bytes for mono, 4 for stereo. decode() takes a
    // remainder by this value, and the check here guarantees that it is not zero.
    if (f.blockAlign != f.channels * 2)
        return "block align " + std::to_string(f.blockAlign) + " does not match " +
               std::to_string(f.channels) + " channel(s) of 16 bits";
    return {};
}

Decoded failure(std::string fault) {
    return {nullptr, std::move(fault)};
}

}  // namespace

std::vector<std::uint8_t> encode(const AudioClip& clip) {
    const std::vector<std::int16_t> pcm = clip.toInt16();
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    const auto channels = static_cast<std::uint16_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.frequency());
    std::vector<std::uint8_t> bytes;
    // The header's 44 bytes are 12 for the RIFF part, 24 for the fmt chunk and 8 for the data
    // chunk's tag and size.
    bytes.reserve(44 + dataBytes);
    putTag(bytes, "RIFF");
    // Counts what follows this field, so 8 less than the whole file: one second of mono at 44100
    // Hz has 88200 data bytes and gives 88236.
    put<std::uint32_t>(bytes, 36 + dataBytes);
    putTag(bytes, "WAVEfmt ");
    put<std::uint32_t>(bytes, 16);
    put<std::uint16_t>(bytes, kPcm);
    put<std::uint16_t>(bytes, channels);
    put<std::uint32_t>(bytes, rate);
    put<std::uint32_t>(bytes, rate * channels * 2);
    put<std::uint16_t>(bytes, static_cast<std::uint16_t>(channels * 2));
    put<std::uint16_t>(bytes, kBits);
    putTag(bytes, "data");
    // Always even with 2-byte samples, so no padding byte has to follow the data.
    put<std::uint32_t>(bytes, dataBytes);
    for (std::int16_t sample : pcm)
        put<std::uint16_t>(bytes, static_cast<std::uint16_t>(sample));
    return bytes;
}

bool write(const std::filesystem::path& path, const AudioClip& clip) {
    const std::vector<std::uint8_t> bytes = encode(clip);
    // Binary mode matters on Windows, where text mode would expand each sample byte that equals a
    // newline.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open ignores the write and tests false here, so the opening needs no
    // check of its own.
    if (out) return true;
    log::warning("audio: cannot write the clip '" + clip.name() + "' to " + path.string());
    return false;
}

Decoded decode(std::string name, std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    // The 12 bytes cover both tags and the size between them, so the unchecked number() below has
    // its 4 bytes.
    if (in.left() < 12 || !in.tag("RIFF")) return failure("RIFF header: the file does not start with 'RIFF'");
    in.number(4);  // the RIFF size: files cut short are caught chunk by chunk
    if (!in.tag("WAVE")) return failure("RIFF type: not 'WAVE'");
    std::optional<Format> format;
    // A chunk's tag and size take 8 bytes; a shorter rest at the end of the file is ignored.
    while (in.left() >= 8) {
        const std::span<const std::uint8_t> id = in.take(4);
        const std::uint32_t size = in.number(4);
        const std::string chunk(id.begin(), id.end());
        // Has to come before take(), which does not check its count.
        if (size > in.left())
            return failure("chunk '" + chunk + "': size " + std::to_string(size) +
                           " runs past the end of the file");
        const std::span<const std::uint8_t> body = in.take(size);
        // The padding byte is not part of the size. If it is missing at the very end, that is
        // accepted.
        if (size % 2 == 1 && in.left() > 0) in.take(1);  // chunks are padded to even sizes
        if (chunk == "fmt ") {
            if (size < 16) return failure("fmt chunk: size " + std::to_string(size) + " is below 16");
            format = readFormat(body);
            if (std::string fault = formatFault(*format); !fault.empty())
                return failure("fmt chunk: " + fault);
        } else if (chunk == "data") {
            // Without the format, the bytes cannot be divided into frames.
            if (!format) return failure("data chunk: comes before the fmt chunk");
            if (size % format->blockAlign != 0)
                return failure("data chunk: size " + std::to_string(size) +
                               " is not a whole number of frames");
            // The size is a multiple of 2 or 4 by now, so halving it loses no byte.
            std::vector<std::int16_t> samples(size / 2);
            // Low byte first; the cast then makes the top bit the sign, so the bytes 0x00, 0x80
            // give 0x8000, which is -32768.
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>(body[2 * i] | body[2 * i + 1] << 8);
            return {std::make_shared<const AudioClip>(std::move(name), std::span<const std::int16_t>(samples),
                                                      format->channels, static_cast<int>(format->rate)),
                    {}};
        }
    }
    // The chunks ran out before any data chunk; the text names the first part that was not found.
    return failure(format ? "data chunk: missing" : "fmt chunk: missing");
}

}  // namespace engine::wav
