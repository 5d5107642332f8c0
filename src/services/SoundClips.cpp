/*
 * Supplies the game's sounds, either decoded from shipped files or computed from tones and
 * filtered noise. Effects are loaded one by one, and a file that fails is replaced by the recipe
 * found under the same name. Music has no file step: its tracks are rendered on a worker thread
 * and handed out through a shared future. A recipe builds its layers as separate signals where
 * they need different filters, mixes them, and sets the peak level near the end.
 */
#include "services/SoundClips.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "platform/audio/Synth.hpp"
#include "platform/audio/WavFile.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"

namespace game {
namespace {

using engine::synth::Adsr;
using engine::synth::midiToHz;
using engine::synth::Noise;
using engine::synth::Note;
using engine::synth::Signal;
using engine::synth::Wave;

constexpr int kRate = SoundClips::SAMPLE_RATE;
constexpr float kLoop = SoundClips::LOOP_LENGTH;

// ---- Loops. Every tone has a whole number of cycles in the loop and noise is filtered as a loop, so
// the end joins the start without a step.

Signal loopedNoise(std::uint32_t seed, float lowCut, float highCut) {
    Signal noise(kRate, kLoop);
    Noise source(seed);
    // Full gain and a flat envelope: the callers set the level themselves with normalise or mix.
    noise.addNoise(source, 0.0f, kLoop, Adsr::constant(), 1.0f);
    noise.highPassLooped(lowCut);
    noise.lowPassLooped(highCut);
    return noise;
}

void addSteadyTone(Signal& signal, Wave shape, float frequency, float gain, double phase = 0.0) {
    signal.add({shape, frequency, 0.0f, 0.0f, kLoop, Adsr::constant(), gain, phase});
}

void finishLoop(Signal& signal, float peak) {
    // The peak is set last of the level steps, because the mixing and modulation before it change
    // how loud the loop is.
    signal.normalise(peak);
    signal.startAtZeroCrossing();
}

struct EngineVoice {
    // Whole and even, so that the tremolo at half this rate is also a whole number of Hz: 40 gives
    // 20 and 150 gives 75.
    int firingHz;      // cylinder firings per second at pitch 1
    int harmonics;     // how bright it is
    float rolloff;     // how fast the harmonics fall away
    float roughness;   // exhaust noise against the tone
    float noiseCutHz;  // upper edge of the exhaust noise
    std::uint32_t seed;
};

Signal engineLoop(const EngineVoice& voice) {
    Signal signal(kRate, kLoop);
    // With a rolloff of 0.9 the first three gains are 1.0, about 0.70 (1.3 / 1.87) and about 0.37
    // (1 / 2.69), so the second harmonic stays strong while the rest fall away.
    for (int k = 1; k <= voice.harmonics; ++k) {
        // Even orders are the firing pulses proper; a fixed spread of phases avoids one sharp spike.
        float gain = (k % 2 == 0 ? 1.3f : 1.0f) / std::pow(static_cast<float>(k), voice.rolloff);
        addSteadyTone(signal, Wave::Sine, static_cast<float>(voice.firingHz * k), gain, 0.618 * k);
    }
    Signal exhaust = loopedNoise(voice.seed, 60.0f, voice.noiseCutHz);
    // The noise swells and fades at the firing rate, so it sounds like puffs of the same engine
    // instead of a steady hiss.
    exhaust.modulate(Wave::Sine, static_cast<float>(voice.firingHz), 0.8f);
    // Noise and tone are both brought to a peak of 1 before mixing, which makes roughness a plain
    // ratio between them, whatever the number of harmonics.
    exhaust.normalise(1.0f);
    signal.normalise(1.0f);
    signal.mix(exhaust, voice.roughness);
    // Cylinders never fire quite evenly: a tremolo at half the firing rate.
    signal.modulate(Wave::Sine, voice.firingHz * 0.5f, 0.25f);
    finishLoop(signal, 0.8f);
    return signal;
}

Signal engineIdle() {
    // The harmonics reach 40 * 14 = 560 Hz, close to the 500 Hz edge of the noise, which keeps the
    // idle dull and low.
    return engineLoop({40, 14, 0.9f, 0.35f, 500.0f, 11u});
}

Signal engineHighRev() {
    // Here the harmonics reach 150 * 12 = 1800 Hz and fall away more slowly, with noise up to 3000
    // Hz, so this loop is much brighter than the idle.
    return engineLoop({150, 12, 0.7f, 0.25f, 3000.0f, 12u});
}

Signal skid() {
    Signal signal = loopedNoise(21u, 700.0f, 3000.0f);
    // Levelled before the tones are added, so their gains of 0.25 and 0.15 stand against a known
    // noise peak of 0.6.
    signal.normalise(0.6f);
    // The squeal of rubber: two close partials and a chatter of 3 Hz.
    addSteadyTone(signal, Wave::Triangle, 1000.0f, 0.25f);
    addSteadyTone(signal, Wave::Sine, 1510.0f, 0.15f);
    signal.modulate(Wave::Sine, 3.0f, 0.4f);
    finishLoop(signal, 0.7f);
    return signal;
}

Signal airSuspension() {
    Signal signal = loopedNoise(31u, 2000.0f, 6000.0f);
    signal.normalise(0.4f);
    // The hum has its own signal because its 400 Hz low-pass would wipe out the hiss, which lies
    // between 2000 and 6000 Hz.
    Signal hum(kRate, kLoop);
    addSteadyTone(hum, Wave::Square, 100.0f, 0.3f);
    hum.lowPassLooped(400.0f);
    signal.mix(hum, 1.0f);
    finishLoop(signal, 0.5f);
    return signal;
}

// ---- Short sounds.

Signal click() {
    Signal signal(kRate, 0.05f);
    signal.add({Wave::Sine, 1800.0f, 900.0f, 0.0f, 0.015f, {0.001f, 0.01f, 0.3f, 0.02f}, 0.6f});
    Noise noise(41u);
    // A noise burst of 4 ms on top of the tone gives the click its sharp front.
    signal.addNoise(noise, 0.0f, 0.004f, {0.0005f, 0.003f, 0.0f, 0.002f}, 0.3f);
    signal.normalise(0.6f);
    return signal;
}

Signal reward() {
    Signal signal(kRate, 0.5f);
    const Adsr ping{0.002f, 0.08f, 0.4f, 0.15f};
    signal.add({Wave::Square, midiToHz(83), 0.0f, 0.0f, 0.06f, {0.002f, 0.02f, 0.8f, 0.01f}, 0.3f});
    // The second note starts at 0.07 s, just after the first was held for 0.06 s, and lies five
    // semitones higher; the quiet sine an octave above it adds sparkle.
    signal.add({Wave::Square, midiToHz(88), 0.0f, 0.07f, 0.25f, ping, 0.3f});
    signal.add({Wave::Sine, midiToHz(100), 0.0f, 0.07f, 0.15f, ping, 0.1f});
    signal.lowPass(6000.0f);
    signal.normalise(0.7f);
    return signal;
}

Signal complete() {
    Signal signal(kRate, 1.6f);
    const int arpeggio[] = {72, 76, 79, 84};
    // Notes start at 0, 0.12, 0.24 and 0.36 s. The last is held for 0.7 s instead of 0.1 s, so the
    // run comes to rest on the top note.
    for (int i = 0; i < 4; ++i) {
        const float start = 0.12f * static_cast<float>(i);
        const float held = i == 3 ? 0.7f : 0.1f;
        signal.add(
            {Wave::Triangle, midiToHz(arpeggio[i]), 0.0f, start, held, {0.005f, 0.1f, 0.6f, 0.3f}, 0.4f});
        signal.add(
            {Wave::Sine, midiToHz(arpeggio[i] + 12), 0.0f, start, held, {0.005f, 0.2f, 0.3f, 0.3f}, 0.15f});
    }
    // The chord enters with the last arpeggio note at 0.36 s. Held for 0.8 s and released over 0.4
    // s it ends at 1.56 s, just inside the signal's 1.6 s; longer notes need a longer signal.
    for (int note : {60, 64, 67})
        signal.add({Wave::Saw, midiToHz(note), 0.0f, 0.36f, 0.8f, {0.05f, 0.3f, 0.5f, 0.4f}, 0.1f});
    signal.lowPass(5000.0f);
    signal.normalise(0.7f);
    return signal;
}

Signal failed() {
    Signal signal(kRate, 1.6f);
    const int fall[] = {67, 63, 60};
    // A falling minor triad with notes at 0, 0.3 and 0.6 s; the long last one is joined by the low
    // square tone, which also starts at 0.6 s.
    for (int i = 0; i < 3; ++i) {
        const float held = i == 2 ? 0.7f : 0.22f;
        signal.add({Wave::Saw,
                    midiToHz(fall[i]),
                    0.0f,
                    0.3f * static_cast<float>(i),
                    held,
                    {0.01f, 0.15f, 0.6f, 0.2f},
                    0.35f});
    }
    signal.add({Wave::Square, midiToHz(48), midiToHz(46), 0.6f, 0.7f, {0.02f, 0.2f, 0.5f, 0.25f}, 0.15f});
    signal.lowPass(1500.0f);
    signal.normalise(0.7f);
    return signal;
}

Signal checkpoint() {
    Signal signal(kRate, 0.7f);
    // A sustain of 0 lets the note die away during its 0.45 s decay, like something struck,
    // although it is held for 0.5 s.
    const Adsr bell{0.002f, 0.45f, 0.0f, 0.05f};
    for (auto [note, start] : {std::pair{88, 0.0f}, std::pair{95, 0.09f}}) {
        signal.add({Wave::Sine, midiToHz(note), 0.0f, start, 0.5f, bell, 0.4f});
        // A partial at 2.76 times the note is not a whole multiple of it, which gives the metallic
        // ring of a bell.
        signal.add({Wave::Sine, midiToHz(note) * 2.76f, 0.0f, start, 0.2f, bell, 0.1f});
    }
    signal.normalise(0.7f);
    return signal;
}

// ---- Music: pads, bass, drums and a lead line, bar by bar.

struct Song {
    float bpm;
    int bars;
    // Must not be empty, since the bar number is taken modulo its size; the same holds for the
    // bass roots. Both lists need the same length to stay in step.
    std::vector<std::array<int, 3>> chords;  // one triad per bar, repeated
    std::vector<int> bassRoots;              // with the chords
    std::vector<float> bassBeats;            // beat positions of bass notes in a bar
    std::vector<float> kickBeats;
    std::vector<float> snareBeats;
    // Must be above 0, or the hat loop would never reach the end of a bar.
    float hatStep;     // beats between hats
    int drumsFromBar;  // an intro without drums
    int leadFromBar;
    // Must be set before the song is rendered if any bar has a lead, because calling an empty
    // std::function throws.
    std::function<void(Signal&, int bar, float barStart, float beat)> lead;
    std::uint32_t seed;

    float beat() const { return 60.0f / bpm; }
    // Bars have four beats. At 120 bpm a beat is 0.5 s, so 12 bars take 24 s, and the extra 1.5 s
    // leaves room for the last notes to fade: 25.5 s in all.
    float seconds() const { return beat() * 4.0f * static_cast<float>(bars) + 1.5f; }
};

void addPads(Signal& pads, const Song& song) {
    const float bar = song.beat() * 4.0f;
    for (int i = 0; i < song.bars; ++i) {
        const auto& chord = song.chords[static_cast<std::size_t>(i) % song.chords.size()];
        // Each chord note sounds twice, the second time 0.4 % sharp. The slow beating between the
        // two makes the pad fuller: 440 Hz is paired with 441.76 Hz.
        for (int note : chord)
            for (float detune : {1.0f, 1.004f})
                pads.add({Wave::Saw,
                          midiToHz(note) * detune,
                          0.0f,
                          bar * i,
                          bar - 0.05f,
                          {0.08f, 0.4f, 0.6f, 0.5f},
                          0.06f});
    }
    pads.lowPass(1500.0f);
}

void addBass(Signal& bass, const Song& song) {
    const float bar = song.beat() * 4.0f;
    for (int i = 0; i < song.bars; ++i) {
        // The roots repeat like the chords: with four of them, bar 5 uses index 1.
        const int root = song.bassRoots[static_cast<std::size_t>(i) % song.bassRoots.size()];
        for (float at : song.bassBeats)
            bass.add({Wave::Square,
                      midiToHz(root),
                      0.0f,
                      bar * i + at * song.beat(),
                      song.beat() * 0.4f,
                      {0.005f, 0.12f, 0.6f, 0.05f},
                      0.22f});
    }
    bass.lowPass(600.0f);
}

void addDrums(Signal& drums, const Song& song) {
    // Snares and hats get signals of their own because they are high-passed at different edges,
    // and neither filter may touch the kick. The equal length keeps their times aligned when they
    // are mixed back.
    Signal snares(kRate, drums.seconds());
    Signal hats(kRate, drums.seconds());
    Noise noise(song.seed);
    const float bar = song.beat() * 4.0f;
    for (int i = song.drumsFromBar; i < song.bars; ++i) {
        const float start = bar * i;
        for (float at : song.kickBeats)
            drums.add({Wave::Sine,
                       140.0f,
                       45.0f,
                       start + at * song.beat(),
                       0.12f,
                       {0.002f, 0.15f, 0.0f, 0.05f},
                       0.9f});
        for (float at : song.snareBeats) {
            const float t = start + at * song.beat();
            snares.addNoise(noise, t, 0.1f, {0.001f, 0.12f, 0.0f, 0.03f}, 0.5f);
            // The snare's 190 Hz body goes into the drum signal, since the snare noise is later
            // high-passed at 1200 Hz, which would remove it.
            drums.add({Wave::Sine, 190.0f, 0.0f, t, 0.05f, {0.001f, 0.06f, 0.0f, 0.02f}, 0.3f});
        }
    }
    // Hats start at bar 0, even where kick and snare wait, so the intro already has a pulse. Hats
    // between the beats are louder (0.2 against 0.12). The exact comparison with floor works
    // because steps of 0.5 and 0.25 add up without rounding; a step such as 0.1 would drift off
    // the whole beats.
    for (int i = 0; i < song.bars; ++i)
        for (float at = 0.0f; at < 4.0f; at += song.hatStep)
            hats.addNoise(noise, bar * i + at * song.beat(), 0.02f, {0.001f, 0.02f, 0.0f, 0.01f},
                          at == std::floor(at) ? 0.12f : 0.2f);
    snares.highPass(1200.0f);
    hats.highPass(6000.0f);
    drums.mix(snares, 1.0f);
    drums.mix(hats, 1.0f);
}

Signal music(const Song& song) {
    const float length = song.seconds();
    Signal pads(kRate, length), bass(kRate, length), drums(kRate, length), lead(kRate, length);
    addPads(pads, song);
    addBass(bass, song);
    addDrums(drums, song);
    const float bar = song.beat() * 4.0f;
    // The lead receives the bar number for choosing its notes and the bar's start in seconds for
    // placing them.
    for (int i = song.leadFromBar; i < song.bars; ++i)
        song.lead(lead, i, bar * i, song.beat());
    Signal mixed(kRate, length);
    mixed.mix(pads, 1.0f);
    mixed.mix(bass, 1.0f);
    mixed.mix(drums, 0.8f);
    mixed.mix(lead, 0.6f);
    // Done after the mix, because the sum of the layers can peak far above any one of them.
    mixed.normalise(0.8f);
    mixed.fadeEdges(0.05f);
    return mixed;
}

// C major, I-V-vi-IV, four on the floor, a rising arpeggio over the chords.
Signal musicCruise() {
    // The lead is left null here and set below, since it needs the chords this initialiser
    // creates.
    Song song{120.0f,
              12,
              {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}},
              {36, 43, 45, 41},
              {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f},
              {0, 1, 2, 3},
              {1, 3},
              0.5f,
              2,
              4,
              nullptr,
              51u};
    // The chords are captured by copy, so the function does not depend on where the song object
    // lives.
    song.lead = [chords = song.chords](Signal& lead, int bar, float start, float beat) {
        const auto& chord = chords[static_cast<std::size_t>(bar) % chords.size()];
        for (int step = 0; step < 16; ++step) {
            // Steps walk the triad in a circle, one octave up for the first eight and two for the
            // rest. In bar 0, step 0 gives 60 + 12 = 72 and step 8 gives 67 + 24 = 91.
            const int note = chord[static_cast<std::size_t>(step % 3)] + 12 * (1 + step / 8);
            lead.add({Wave::Triangle,
                      midiToHz(note),
                      0.0f,
                      start + step * beat * 0.25f,
                      beat * 0.18f,
                      {0.003f, 0.05f, 0.5f, 0.05f},
                      0.12f});
        }
    };
    return music(song);
}

// D minor, i-VI-III-VII, half-time drums, a pentatonic lead in two-bar phrases.
Signal musicNight() {
    // A beat lasts 0.625 s, so ten bars take 25 s. The lead enters at bar 2, an even bar, and the
    // last is bar 9, so it opens with a question and closes with an answer.
    Song song{96.0f,
              10,
              {{62, 65, 69}, {62, 65, 70}, {60, 65, 69}, {60, 64, 67}},
              {38, 34, 41, 36},
              {0, 0.75f, 1.5f, 2, 3, 3.5f},
              {0, 1.5f, 2.5f},
              {1, 3},
              0.25f,
              1,
              2,
              nullptr,
              61u};
    song.lead = [](Signal& lead, int bar, float start, float beat) {
        // D minor pentatonic: beats and notes of a question (even bars) and its answer (odd bars).
        // Constant arrays with nothing to destroy: the music is made on a worker thread that may still
        // run while the program's statics are torn down at exit.
        using Phrase = std::array<std::pair<float, int>, 5>;
        static constexpr Phrase question = {{{0, 74}, {1, 77}, {1.5f, 79}, {2, 81}, {3, 79}}};
        static constexpr Phrase answer = {{{0, 77}, {0.5f, 76}, {1, 74}, {2, 72}, {2.5f, 74}}};
        for (auto [at, note] : bar % 2 == 0 ? question : answer)
            lead.add({Wave::Square,
                      midiToHz(note),
                      0.0f,
                      start + at * beat,
                      beat * 0.45f,
                      {0.01f, 0.1f, 0.5f, 0.15f},
                      0.07f});
    };
    Signal mixed = music(song);
    return mixed;
}

using Recipe = Signal (*)();

// Names are compared by content, and an unknown one gives null, which the caller must check before
// calling the result.
Recipe recipeOf(std::string_view name) {
    static const std::pair<std::string_view, Recipe> recipes[] = {
        {SoundClips::ENGINE_IDLE, engineIdle},
        {SoundClips::ENGINE_HIGH_REV, engineHighRev},
        {SoundClips::SKID, skid},
        {SoundClips::AIR_SUSPENSION, airSuspension},
        {SoundClips::REWARD, reward},
        {SoundClips::COMPLETE, complete},
        {SoundClips::FAILED, failed},
        {SoundClips::CHECKPOINT, checkpoint},
        {SoundClips::CLICK, click},
        {SoundClips::MUSIC[0], musicCruise},
        {SoundClips::MUSIC[1], musicNight}};
    for (const auto& [recipeName, recipe] : recipes)
        if (recipeName == name) return recipe;
    return nullptr;
}

// The shipped file of a clip, or none with a log line naming the file and what is wrong with it.
engine::AudioClipPtr loadShipped(std::string_view name) {
    const std::string path = std::string(SoundClips::FOLDER) + "/" + std::string(name);
    std::optional<std::vector<std::uint8_t>> bytes = engine::resources().loadBytes(path);
    // A file that cannot be read is turned into a result without a clip, so it shares the log line
    // and the fallback with a file that fails to decode.
    engine::wav::Decoded decoded = bytes ? engine::wav::decode(std::string(name), *bytes)
                                         : engine::wav::Decoded{nullptr, "cannot be read"};
    if (!decoded.clip)
        engine::log::warning("sound '" + path + ".wav': " + decoded.fault +
                             "; synthesising the clip instead");
    return decoded.clip;
}

}  // namespace

engine::AudioClipPtr SoundClips::synthesise(std::string_view name) {
    Recipe recipe = recipeOf(name);
    return recipe ? engine::synth::makeClip(std::string(name), recipe()) : nullptr;
}

void SoundClips::createAll(engine::AudioClipLibrary& library) {
    // The choice is made for each clip on its own, so one bad file does not turn the others into
    // synthesised ones.
    for (std::string_view name : SHIPPED) {
        engine::AudioClipPtr clip = loadShipped(name);
        library.add(clip ? clip : synthesise(name));
    }
}

// The first call starts the work at once and returns without waiting; later calls get the same
// future. Asking it for its value blocks until every track is made, so a caller on the main thread
// should check that it is ready first. The tracks come in the order of the name list.
std::shared_future<std::vector<engine::AudioClipPtr>> SoundClips::music() {
    // Made once a run, off the main thread: the tracks are long and not wanted for the first seconds.
    static const std::shared_future<std::vector<engine::AudioClipPtr>> tracks =
        std::async(std::launch::async, [] {
            std::vector<engine::AudioClipPtr> made;
            for (std::string_view name : MUSIC)
                made.push_back(synthesise(name));
            return made;
        }).share();
    return tracks;
}

}  // namespace game
