/*
 * Checks WAV encoding, decoding and writing against one small stereo clip. The tests take the
 * bytes encode() makes for that clip and either inspect them at fixed offsets or patch them and
 * hand them to decode(). A refused file gives a null clip and a fault text, which the tests search
 * for the field at fault. The offsets rely on a 44-byte header ahead of the samples, so a change
 * of that layout breaks the patches as well as the checks.
 */
#include "platform/audio/WavFile.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/audio/AudioTestSupport.hpp"
#include "support/TempDir.hpp"

namespace engine::wav {
namespace {

// Starts at the highest byte and shifts down to the lowest, so the result does not depend on the
// host's byte order: 40 1F 00 00 gives 0x1F40, which is 8000.
std::uint32_t readLittle(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[at + i];
    return value;
}

// The inverse of readLittle: the lowest byte goes first and bits above the given size are dropped.
// The field must already lie inside the vector, since nothing grows it.
void setLittle(std::vector<std::uint8_t>& bytes, std::size_t at, int size, std::uint32_t value) {
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Four interleaved samples in two channels make two frames; at 16 bits that is 8 bytes of data,
// the figure the size checks build on.
const AudioClip kStereo("stereo", std::vector<float>{0.0f, 1.0f, -1.0f, 0.5f}, 2, 8000);

TEST(WavFile, WritesAPlayablePcmFile) {
    testing_support::TempDir dir;
    ASSERT_TRUE(write(dir / "out.wav", kStereo));
    std::ifstream in(dir / "out.wav", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, encode(kStereo));
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own 8-byte header, so a file of 52 bytes stores 44.
    EXPECT_EQ(readLittle(bytes, 4, 4), 36u + 8u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(readLittle(bytes, 20, 2), 1u);      // PCM
    EXPECT_EQ(readLittle(bytes, 22, 2), 2u);      // channels
    EXPECT_EQ(readLittle(bytes, 24, 4), 8000u);   // rate
    // 8000 frames of 2 channels with 2 bytes a sample: 8000 * 2 * 2 = 32000.
    EXPECT_EQ(readLittle(bytes, 28, 4), 32000u);  // bytes per second
    EXPECT_EQ(readLittle(bytes, 34, 2), 16u);
    EXPECT_EQ(readLittle(bytes, 40, 4), 8u);
    // Offset 44 holds the first sample, 0.0, so the full-scale pair 1.0 and -1.0 sits at 46 and
    // 48. The scale is lopsided, 32767 up and 32768 down, and the cast matches the unsigned value
    // readLittle returns.
    EXPECT_EQ(readLittle(bytes, 46, 2), 32767u);
    EXPECT_EQ(readLittle(bytes, 48, 2), static_cast<std::uint16_t>(-32768));

    testing_support::QuietLog quiet;
    log::Capture capture;
    // The folder does not exist and write() must not hide that: it returns false and logs the
    // clip's name.
    EXPECT_FALSE(write(dir / "missing" / "out.wav", kStereo));
    EXPECT_TRUE(capture.contains("'stereo'"));
}

TEST(WavFile, ReadsBackWhatItWritesAndSkipsOtherChunks) {
    std::vector<std::uint8_t> bytes = encode(kStereo);
    // A chunk of odd size with its pad byte between "fmt " and "data", as editors leave them.
    const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is the end of the fmt chunk: 12 bytes of RIFF header, 8 of chunk header and 16 of
    // format.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    // The insert made the file 12 bytes longer, so the RIFF size has to grow from 44 to 56 to stay
    // true.
    setLittle(bytes, 4, 4, static_cast<std::uint32_t>(bytes.size() - 8));
    const Decoded decoded = decode("again", bytes);
    ASSERT_NE(decoded.clip, nullptr) << decoded.fault;
    EXPECT_EQ(decoded.clip->name(), "again");
    EXPECT_EQ(decoded.clip->channels(), 2);
    EXPECT_EQ(decoded.clip->frequency(), 8000);
    // Compared as 16-bit samples because the trip through PCM rounds the floats: 0.5 has no exact
    // 16-bit value on a 32767 scale.
    EXPECT_EQ(decoded.clip->toInt16(), kStereo.toInt16());
}

struct Broken {
    const char* what;
    std::size_t at;  // where a field is overwritten, or the length the file is cut to
    int size;        // 0: cut there
    std::uint32_t value;
    const char* fault;
};
void PrintTo(const Broken& b, std::ostream* os) {
    *os << b.what;
}

class BrokenWav : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenWav, IsRefusedNamingTheField) {
    const Broken& b = GetParam();
    std::vector<std::uint8_t> bytes = encode(kStereo);
    // Size 0 turns the case into a truncation, so a case cannot overwrite a field of no width.
    if (b.size == 0)
        bytes.resize(b.at);
    else
        setLittle(bytes, b.at, b.size, b.value);
    const Decoded decoded = decode("broken", bytes);
    EXPECT_EQ(decoded.clip, nullptr);
    EXPECT_NE(decoded.fault.find(b.fault), std::string::npos) << decoded.fault;
}

// Apart from the cuts, a case damages one field and leaves the rest valid, so the fault can be
// pinned to it. With 4-byte frames, a data size of 6 is one and a half frames; a cut at 50 leaves
// 6 of the 8 data bytes. The "no fmt" value spells "data" in little-endian order, which renames
// the fmt chunk.
INSTANTIATE_TEST_SUITE_P(
    Fields, BrokenWav,
    ::testing::Values(
        Broken{"empty", 0, 0, 0, "RIFF header"}, Broken{"not riff", 0, 4, 0x46464952 + 1, "RIFF header"},
        Broken{"not wave", 8, 4, 0, "RIFF type"}, Broken{"float samples", 20, 2, 3, "format code 3"},
        Broken{"no channels", 22, 2, 0, "channels 0"}, Broken{"five channels", 22, 2, 5, "channels 5"},
        Broken{"rate zero", 24, 4, 0, "sample rate 0"}, Broken{"8 bit", 34, 2, 8, "bits per sample 8"},
        Broken{"block align", 32, 2, 3, "block align 3"},
        Broken{"short fmt", 16, 4, 14, "fmt chunk: size 14"},
        Broken{"data cut short", 50, 0, 0, "chunk 'data': size 8 runs past the end"},
        Broken{"half a frame", 40, 4, 6, "data chunk: size 6 is not a whole number of frames"},
        Broken{"no data", 44 - 8, 0, 0, "data chunk: missing"},
        Broken{"no fmt", 12, 4, 0x61746164, "data chunk: comes before the fmt chunk"}),
    [](const auto& info) {
        // GoogleTest accepts just letters, digits and underscores in these names, and they must be
        // unique within the suite.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

}  // namespace
}  // namespace engine::wav
