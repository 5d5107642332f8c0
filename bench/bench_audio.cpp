// Cost of synthesising the game's clip set at start, against filling the same number of samples with
// one plain sine each (the least a synthesiser can do per sample).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/log/Log.hpp"
#include "services/SoundClips.hpp"

namespace {

std::size_t clipSetSamples() {
    engine::AudioClipLibrary library;
    game::SoundClips::createAll(library);
    std::size_t total = 0;
    for (const std::string& name : library.names())
        total += library.get(name)->data().size();
    return total;
}

void plainSine(benchmark::State& state) {
    std::vector<float> samples(clipSetSamples());
    for (auto _ : state) {
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(std::sin(0.0627 * static_cast<double>(i)));
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["samples"] = static_cast<double>(samples.size());
}

void createClipSet(benchmark::State& state) {
    engine::log::setEchoToStderr(false);
    for (auto _ : state) {
        engine::AudioClipLibrary library;
        game::SoundClips::createAll(library);
        benchmark::DoNotOptimize(library);
    }
}

}  // namespace

BENCHMARK(plainSine)->Name("plain_sine/clip_set_samples")->Unit(benchmark::kMillisecond);
BENCHMARK(createClipSet)->Name("sound_clips/create_all")->Unit(benchmark::kMillisecond);
