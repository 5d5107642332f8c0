// What the game's clips cost at start: reading the shipped files against synthesising the same clips (as
// start-up once did), and the music the worker thread makes; a plain sine over the shipped clips' samples
// is the least a synthesiser can do per sample.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"
#include "services/SoundClips.hpp"

namespace {

using game::SoundClips;

// Sums the sizes of the clips' sample data. Each lookup is dereferenced unchecked, which holds
// because the names come from the same library.
std::size_t samplesOf(const engine::AudioClipLibrary& library) {
    std::size_t total = 0;
    for (const std::string& name : library.names())
        total += library.get(name)->data().size();
    return total;
}

// Both the timed work of synthesiseShipped and the reference that gives the other shipped-clip
// benchmarks their expected sample count.
engine::AudioClipLibrary synthesisedShipped() {
    engine::AudioClipLibrary library;
    for (std::string_view name : SoundClips::SHIPPED)
        library.add(SoundClips::synthesise(name));
    return library;
}

void plainSine(benchmark::State& state) {
    // Sized before the timed loop, so the synthesis needed to learn the count stays out of the
    // sine's figure.
    std::vector<float> samples(samplesOf(synthesisedShipped()));
    for (auto _ : state) {
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(std::sin(0.0627 * static_cast<double>(i)));
        // Lets the buffer's address escape, so the compiler cannot drop writes that nothing reads.
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["samples"] = static_cast<double>(samples.size());
}

void synthesiseShipped(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state) {
        // A fresh library each iteration, so its construction and destruction are timed along with
        // the synthesis.
        engine::AudioClipLibrary library = synthesisedShipped();
        samples = samplesOf(library);
        benchmark::DoNotOptimize(library);
    }
    state.counters["samples"] = static_cast<double>(samples);
}

void loadShipped(benchmark::State& state) {
    engine::log::setEchoToStderr(false);
    engine::installResources(
        std::make_unique<engine::Resources>(std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
    // Lives across the whole loop, so the check afterwards covers faults logged in any iteration.
    engine::log::Capture faults;
    std::size_t samples = 0;
    for (auto _ : state) {
        engine::AudioClipLibrary library;
        SoundClips::createAll(library);
        // Overwritten each time round: the comparison below sees the last iteration's count.
        samples = samplesOf(library);
        benchmark::DoNotOptimize(library);
    }
    // Same clips as the synthesiser's, or the figure means nothing.
    if (!faults.lines().empty() || samples != samplesOf(synthesisedShipped()))
        state.SkipWithError("the shipped files are missing, broken or not the synthesiser's clips");
    state.counters["samples"] = static_cast<double>(samples);
    engine::resetServices();
}

// One iteration makes the whole MUSIC set, so the time is for all tracks together, not per track.
// It runs on the benchmark's own thread.
void synthesiseMusic(benchmark::State& state) {
    for (auto _ : state)
        for (std::string_view name : SoundClips::MUSIC)
            benchmark::DoNotOptimize(SoundClips::synthesise(name));
}

}  // namespace

BENCHMARK(plainSine)->Name("plain_sine/shipped_samples")->Unit(benchmark::kMillisecond);
// The shared sound_clips/ prefix lets one benchmark filter select these three without the plain
// sine.
BENCHMARK(synthesiseShipped)->Name("sound_clips/synthesise_shipped")->Unit(benchmark::kMillisecond);
BENCHMARK(loadShipped)->Name("sound_clips/load_shipped")->Unit(benchmark::kMillisecond);
BENCHMARK(synthesiseMusic)
    ->Name("sound_clips/synthesise_music_off_the_main_thread")
    ->Unit(benchmark::kMillisecond);
