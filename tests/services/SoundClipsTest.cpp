/*
 * Measures the sound clips as sample data: length, loudness, headroom, the join of each loop, and
 * whether the shipped files match what the recipes produce. ShippedSounds installs a resource
 * folder and fills a library from it; clipNamed keeps one such library for the parameterised tests
 * and adds the music tracks. The last test points ShippedSounds at a folder with a damaged file to
 * check that synthesis takes over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>

#include "platform/audio/WavFile.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"
#include "services/SoundClips.hpp"
#include "support/TempDir.hpp"

namespace game {
namespace {

using engine::AudioClipLibrary;
using engine::AudioClipPtr;

// Read from the shipped files in place of a scene.
class ShippedSounds {
  public:
    explicit ShippedSounds(std::filesystem::path root = REDLINE_SOURCE_RESOURCES) {
        // The resources must be installed before createAll, which reads the clip files through
        // them.
        engine::installResources(std::make_unique<engine::Resources>(std::vector{std::move(root)}));
        SoundClips::createAll(library);
    }
    ~ShippedSounds() { engine::resetServices(); }
    // A copy would reset the shared services a second time when destroyed, possibly under another
    // object that had installed its own.
    ShippedSounds(const ShippedSounds&) = delete;
    ShippedSounds& operator=(const ShippedSounds&) = delete;

    AudioClipLibrary library;
};

// Loaded once, the music made once: every test reads the same set.
AudioClipPtr clipNamed(std::string_view name) {
    // The library is taken out of a temporary, whose destructor resets the services at the end of
    // this statement. The clips stay usable, but the installed resources are gone after the first
    // call.
    static const AudioClipLibrary library = ShippedSounds().library;
    if (library.contains(name)) return library.get(name);
    for (const AudioClipPtr& track : SoundClips::music().get())
        if (track->name() == name) return track;
    return nullptr;
}

float rmsOf(const std::vector<float>& s) {
    // Summed in double, since adding many small squares in float would lose precision. Samples 0.3
    // and -0.4 give 0.25 / 2 = 0.125 and a result of about 0.354. An empty clip gives NaN, which
    // fails the loudness check.
    double sum = 0.0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

float peakOf(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    return peak;
}

// Both limits are inclusive, so a loop that passes the same value twice must have exactly that
// length.
struct Expected {
    std::string_view name;
    float minSeconds;
    float maxSeconds;
};
// GoogleTest finds this by argument-dependent lookup and prints the clip's name for a failing
// parameter instead of its raw bytes.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.name;
}

class SoundClipSet : public ::testing::TestWithParam<Expected> {};

TEST_P(SoundClipSet, HasItsLengthAndIsHeard) {
    AudioClipPtr clip = clipNamed(GetParam().name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), GetParam().name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), SoundClips::SAMPLE_RATE);
    EXPECT_GE(clip->length(), GetParam().minSeconds);
    EXPECT_LE(clip->length(), GetParam().maxSeconds);
    // The mean level rules out a clip that is silent but for one click, while the peak rules out
    // one that is evenly faint.
    EXPECT_GT(rmsOf(clip->data()), 0.02f);
    EXPECT_GT(peakOf(clip->data()), 0.3f);
    EXPECT_LE(peakOf(clip->data()), 0.9f) << "headroom against clipping when sounds overlap";
}

constexpr float kLoop = SoundClips::LOOP_LENGTH;
// The clip name becomes part of the test name, so it may hold only letters, digits and underscores
// and must not occur twice.
INSTANTIATE_TEST_SUITE_P(
    Names, SoundClipSet,
    ::testing::Values(Expected{SoundClips::ENGINE_IDLE, kLoop, kLoop},
                      Expected{SoundClips::ENGINE_HIGH_REV, kLoop, kLoop},
                      Expected{SoundClips::SKID, kLoop, kLoop},
                      Expected{SoundClips::AIR_SUSPENSION, kLoop, kLoop},
                      Expected{SoundClips::REWARD, 0.2f, 1.0f}, Expected{SoundClips::COMPLETE, 0.8f, 3.0f},
                      Expected{SoundClips::FAILED, 0.8f, 3.0f}, Expected{SoundClips::CHECKPOINT, 0.2f, 1.0f},
                      Expected{SoundClips::CLICK, 0.02f, 0.1f}, Expected{SoundClips::MUSIC[0], 20.0f, 60.0f},
                      Expected{SoundClips::MUSIC[1], 20.0f, 60.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class SoundClipLoop : public ::testing::TestWithParam<std::string_view> {};

TEST_P(SoundClipLoop, JoinsItsEndToItsStartAtAZeroCrossing) {
    AudioClipPtr clip = clipNamed(GetParam());
    ASSERT_NE(clip, nullptr);
    const std::vector<float>& s = clip->data();
    const std::size_t n = s.size();
    // Steps between neighbours, the last one across the loop point.
    std::vector<float> steps(n);
    // The modulo makes the last step compare the final sample with the first: with four samples, i
    // = 3 gives s[0] - s[3].
    for (std::size_t i = 0; i < n; ++i)
        steps[i] = std::abs(s[(i + 1) % n] - s[i]);
    const float wrap = steps[n - 1];
    // Leaves out the last step, so the jump across the loop point is measured against steps inside
    // the clip only.
    const float largestInside = *std::max_element(steps.begin(), steps.end() - 1);
    const float rmsStep = rmsOf(steps);
    // The clip ends just below zero and starts at or just above it, so the wrap is a rising zero
    // crossing of less than 0.02.
    EXPECT_GE(s[0], 0.0f);
    EXPECT_LT(s[n - 1], 0.0f);
    EXPECT_LT(s[0], 0.01f);
    EXPECT_GT(s[n - 1], -0.01f);
    EXPECT_LE(wrap, largestInside);
    // A join that does not fit leaves one step far beyond the rest, wherever it ended up.
    EXPECT_LT(largestInside, 8.0f * rmsStep);
}

INSTANTIATE_TEST_SUITE_P(Loops, SoundClipLoop, ::testing::ValuesIn(SoundClips::LOOPS),
                         [](const auto& info) { return std::string(info.param); });

TEST(SoundClips, MusicIsMadeOnceInTheOrderOfItsNames) {
    const std::vector<AudioClipPtr>& tracks = SoundClips::music().get();
    ASSERT_EQ(tracks.size(), SoundClips::MUSIC.size());
    for (std::size_t i = 0; i < tracks.size(); ++i)
        EXPECT_EQ(tracks[i]->name(), SoundClips::MUSIC[i]);
    EXPECT_EQ(SoundClips::music().get()[0], tracks[0]) << "a second call hands over the same tracks";
}

TEST(SoundClips, TheShippedFilesAreWhatTheRecipesMake) {
    for (std::string_view name : SoundClips::SHIPPED) {
        const std::string path = std::string(SoundClips::FOLDER) + "/" + std::string(name);
        const auto bytes = engine::Resources({REDLINE_SOURCE_RESOURCES}).loadBytes(path);
        ASSERT_TRUE(bytes) << path;
        // Compares whole encoded files, so synthesis has to give the same samples on each run.
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both byte lists.
        EXPECT_TRUE(*bytes == engine::wav::encode(*SoundClips::synthesise(name)))
            << "resources/" << path << ".wav is out of date: build the target sound_clips";
    }
    EXPECT_EQ(SoundClips::synthesise("NoSuchSound"), nullptr);
}

TEST(SoundClips, ABrokenOrMissingFileIsLoggedAndItsClipSynthesised) {
    engine::log::setEchoToStderr(false);
    testing_support::TempDir root;
    std::filesystem::create_directories(root / SoundClips::FOLDER);
    // This call also has to come before the ShippedSounds below: if it were the first use of
    // clipNamed, its temporary would reset the services that object installs.
    std::vector<std::uint8_t> broken = engine::wav::encode(*clipNamed(SoundClips::CLICK));
    broken[22] = 3;  // channels
    std::ofstream(root / SoundClips::FOLDER / "Click.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(broken.data()), static_cast<std::streamsize>(broken.size()));
    // Capturing starts before the clips are created, because the messages are logged in that
    // constructor.
    engine::log::Capture capture;
    ShippedSounds sounds(root.path());
    EXPECT_TRUE(capture.contains("sound 'sounds/Click.wav': fmt chunk: channels 3 is not 1 or 2"));
    // Only the click file was written, so the other shipped clips take the path for a missing
    // file; this one stands for them.
    EXPECT_TRUE(capture.contains("sound 'sounds/Skid.wav': cannot be read"));
    for (std::string_view name : SoundClips::SHIPPED) {
        ASSERT_TRUE(sounds.library.contains(name)) << name;
        // Whatever went wrong with the file, the clip must hold the same samples as the recipe's.
        EXPECT_EQ(sounds.library.get(name)->data(), SoundClips::synthesise(name)->data()) << name;
    }
    engine::log::setEchoToStderr(true);
}

}  // namespace
}  // namespace game
