/*
 * Plays each voice on an OpenAL source of its own and one-shots on a fixed pool of sources, each
 * slot tagged with the voice that owns it. A clip is uploaded once into a buffer that voices and
 * one-shots share, found by clip id. AL calls act on the current context, so methods bind this
 * backend's own before using it. The per-frame update takes back finished one-shots first and then
 * deletes the buffers of clips nobody holds.
 */
#include "platform/audio/OpenALAudio.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "platform/audio/TimelineAudio.hpp"
#include "platform/log/Log.hpp"

namespace engine {

// Owns the device and its context and takes them down in the order OpenAL needs: context no longer
// current, context destroyed, device closed. Either may be null, so a partly filled one can be
// destroyed too.
struct OpenALAudio::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback devices only

    ~Device() {
        if (context) {
            // Another backend's context may be current by now and has to stay so.
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

namespace {

// Makes a context on the device and makes it current; false (device closed) when that fails.
bool startContext(ALCdevice* device, const ALCint* attributes, ALCcontext*& context) {
    context = alcCreateContext(device, attributes);
    if (context && alcMakeContextCurrent(context)) return true;
    log::warning("audio: the sound device opened but no OpenAL context could be made on it");
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    return false;
}

void setupSource(ALuint source) {
    // Every sound of the game is heard as is: no position, no distance fall-off.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
}

// A source of 0 reads as AL_INITIAL, which running() counts as not running.
ALint sourceState(ALuint source) {
    ALint state = AL_INITIAL;
    if (source) alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Paused counts as running because the source then still holds a live offset; otherwise the
// position is in pendingOffset.
bool running(ALint state) {
    return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace

std::unique_ptr<OpenALAudio> OpenALAudio::open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log::warning("audio: no sound device could be opened; the game runs without sound");
        return nullptr;
    }
    auto owned = std::make_unique<Device>();
    owned->device = device;
    if (!startContext(device, nullptr, owned->context)) {
        // startContext() has already closed the device, so ownership is dropped here or ~Device
        // would close it a second time.
        owned->device = nullptr;
        return nullptr;
    }
    std::unique_ptr<OpenALAudio> audio(new OpenALAudio(std::move(owned)));
    log::info("audio: playing on '" + audio->deviceName() + "'");
    return audio;
}

std::unique_ptr<AudioBackend> OpenALAudio::openOrFallBack() {
    if (auto device = open()) return device;
    return std::make_unique<TimelineAudio>();
}

std::unique_ptr<OpenALAudio> OpenALAudio::openLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // The extension's functions are looked up at run time, and a loopback device is of no use
    // without all three.
    if (!openDevice || !formatSupported || !render) return nullptr;
    ALCdevice* device = openDevice(nullptr);
    if (!device) return nullptr;
    if (!formatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    // Key and value pairs ended by 0. Stereo float has to match the two floats per frame that
    // render() allocates.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    auto owned = std::make_unique<Device>();
    if (!startContext(device, attributes, owned->context)) return nullptr;
    // Given to the owner only after the context is made, since startContext() closes the device
    // itself on failure.
    owned->device = device;
    owned->renderSamples = render;
    return std::unique_ptr<OpenALAudio>(new OpenALAudio(std::move(owned)));
}

// Needs the context to be current already, as startContext() leaves it, because the pool's sources
// are made here.
OpenALAudio::OpenALAudio(std::unique_ptr<Device> device) : device_(std::move(device)) {
    const ALCchar* name = alcGetString(device_->device, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "";
    oneShots_.resize(kOneShotSources);
    // Clears an older error so that the first check in the loop speaks only of its own source.
    alGetError();
    for (OneShot& shot : oneShots_) {
        alGenSources(1, &shot.source);
        // A slot that gets no source stays in the pool with 0, and the search for a free slot
        // passes over it.
        if (alGetError() != AL_NO_ERROR) shot.source = 0;
        if (shot.source) setupSource(shot.source);
    }
}

OpenALAudio::~OpenALAudio() {
    // Remembered because bind() below switches contexts to delete this backend's own objects.
    ALCcontext* previous = alcGetCurrentContext();
    bind();
    for (auto& [id, voice] : voices_)
        if (voice.source) alDeleteSources(1, &voice.source);
    for (OneShot& shot : oneShots_)
        if (shot.source) alDeleteSources(1, &shot.source);
    // Buffers go after the sources, since OpenAL refuses to delete a buffer that is still attached
    // to one.
    for (auto& [id, buffer] : buffers_)
        alDeleteBuffers(1, &buffer.buffer);
    // Hand the current context back to whoever had it (another backend may have taken over).
    alcMakeContextCurrent(previous == device_->context ? nullptr : previous);
}

// With another context current, source ids would be looked up there, so this comes before the AL
// calls. It switches only when needed.
void OpenALAudio::bind() const {
    if (alcGetCurrentContext() != device_->context) alcMakeContextCurrent(device_->context);
}

// Pulls the next stretch of the mix from a loopback device, interleaved stereo: 480 frames give
// 960 floats. On an ordinary device, or for a count of 0 or less, the result is empty.
std::vector<float> OpenALAudio::render(int frames) {
    if (!device_->renderSamples || frames <= 0) return {};
    bind();
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    device_->renderSamples(device_->device, out.data(), frames);
    return out;
}

// A voice that got no source is treated like an unknown one, so a single null check in the callers
// covers both.
OpenALAudio::Voice* OpenALAudio::find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() || !it->second.source ? nullptr : &it->second;
}

const OpenALAudio::Voice* OpenALAudio::find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() || !it->second.source ? nullptr : &it->second;
}

// The action may call release(), which empties a slot in place and never resizes the pool.
template <class Action>
void OpenALAudio::forOneShotsOf(VoiceId owner, Action action) {
    for (OneShot& shot : oneShots_)
        if (shot.owner == owner) action(shot);
}

VoiceId OpenALAudio::createVoice() {
    bind();
    Voice voice;
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) {
        voice.source = 0;
        if (!reportedSourceShortage_)
            log::warning("audio: OpenAL has no more sources; further audio sources stay silent");
        reportedSourceShortage_ = true;
    }
    if (voice.source) setupSource(voice.source);
    // Even without a source the voice gets an id and an entry, so the caller holds a voice that
    // stays silent instead of asking for one again.
    VoiceId id = nextVoice_++;
    voices_.emplace(id, std::move(voice));
    return id;
}

void OpenALAudio::releaseVoice(VoiceId voice) {
    // Searches the map directly because find() hides voices without a source, and those entries
    // have to be erased too.
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    bind();
    forOneShotsOf(voice, [this](OneShot& shot) { release(shot); });
    if (it->second.source) alDeleteSources(1, &it->second.source);
    voices_.erase(it);
}

// Returns 0, which AL takes as no buffer, for a null, empty or refused clip. A refusal is not
// remembered, so the next use tries the upload again. Going by id and not name keeps a replaced
// clip from playing the old sound.
unsigned OpenALAudio::bufferFor(const AudioClipPtr& clip) {
    if (!clip || clip->samples() == 0) return 0;
    auto it = buffers_.find(clip->id());
    if (it != buffers_.end()) return it->second.buffer;
    ALuint buffer = 0;
    alGetError();  // a stale error would otherwise be blamed on this clip
    alGenBuffers(1, &buffer);
    std::vector<std::int16_t> pcm = clip->toInt16();
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        log::warning("audio: clip '" + clip->name() + "' could not be handed to OpenAL; it stays silent");
        if (buffer) alDeleteBuffers(1, &buffer);
        alGetError();
        return 0;
    }
    // The entry only watches the clip and does not keep it alive; dropUnusedBuffers() deletes the
    // buffer once the clip has expired.
    buffers_.emplace(clip->id(), Buffer{clip, buffer});
    return buffer;
}

void OpenALAudio::setClip(VoiceId voice, AudioClipPtr clip) {
    Voice* v = find(voice);
    if (!v) return;
    bind();
    // AL rejects a buffer change on a playing or paused source, so the stop has to come first.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
    v->clip = std::move(clip);
    v->pendingOffset = 0.0f;
}

void OpenALAudio::setGain(VoiceId voice, float gain) {
    Voice* v = find(voice);
    if (!v) return;
    bind();
    // Kept so that one-shots started later begin at the voice's current gain.
    v->gain = gain;
    alSourcef(v->source, AL_GAIN, gain);
    // The scale saved with each one-shot is applied again: gain 0.5 and scale 0.4 give 0.2.
    forOneShotsOf(voice, [gain](OneShot& shot) { alSourcef(shot.source, AL_GAIN, gain * shot.volumeScale); });
}

void OpenALAudio::setPitch(VoiceId voice, float pitch) {
    Voice* v = find(voice);
    if (!v) return;
    bind();
    v->pitch = pitch;
    alSourcef(v->source, AL_PITCH, pitch);
    forOneShotsOf(voice, [pitch](OneShot& shot) { alSourcef(shot.source, AL_PITCH, pitch); });
}

void OpenALAudio::setLooping(VoiceId voice, bool loop) {
    Voice* v = find(voice);
    if (!v) return;
    bind();
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALAudio::play(VoiceId voice) {
    Voice* v = find(voice);
    if (!v || !v->clip) return;
    bind();
    // Read before the play call, after which a paused or stopped source would already report
    // playing.
    const ALint state = sourceState(v->source);
    // AL restarts a playing source and resumes a paused one by itself.
    alSourcePlay(v->source);
    if (state == AL_PAUSED)
        forOneShotsOf(voice, [](OneShot& shot) {
            // One-shots that ended before the pause are stopped, and playing them here would start
            // them over.
            if (sourceState(shot.source) == AL_PAUSED) alSourcePlay(shot.source);
        });
    else if (state != AL_PLAYING && v->pendingOffset > 0.0f)
        alSourcef(v->source, AL_SEC_OFFSET, v->pendingOffset);
    // The offset serves one start only, so after the clip runs out position() reads 0 and the next
    // play begins at the front.
    v->pendingOffset = 0.0f;
}

void OpenALAudio::pause(VoiceId voice) {
    Voice* v = find(voice);
    if (!v) return;
    bind();
    // When the clip is not playing, its one-shots are left running as well, since play() resumes
    // them only along with a paused clip.
    if (sourceState(v->source) != AL_PLAYING) return;
    alSourcePause(v->source);
    forOneShotsOf(voice, [](OneShot& shot) { alSourcePause(shot.source); });
}

void OpenALAudio::stop(VoiceId voice) {
    Voice* v = find(voice);
    if (!v) return;
    bind();
    alSourceStop(v->source);
    v->pendingOffset = 0.0f;
    // Frees the slots at once instead of waiting for the next update.
    forOneShotsOf(voice, [this](OneShot& shot) { release(shot); });
}

bool OpenALAudio::isPlaying(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v) return false;
    bind();
    return sourceState(v->source) == AL_PLAYING;
}

float OpenALAudio::position(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v) return 0.0f;
    bind();
    // AL reports no useful offset for a source at rest, so the position waiting for the next
    // play() is given.
    if (!running(sourceState(v->source))) return v->pendingOffset;
    ALfloat seconds = 0.0f;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALAudio::setPosition(VoiceId voice, float seconds) {
    Voice* v = find(voice);
    if (!v || !v->clip) return;
    bind();
    // AL refuses an offset at or past the end; the last frame is as far as it goes.
    const float last = std::max(0.0f, v->clip->length() - 1.0f / static_cast<float>(v->clip->frequency()));
    // For one second at 44100 Hz the limit is 44099/44100, about 0.99998; a clip of a single frame
    // allows only 0.
    seconds = std::clamp(seconds, 0.0f, last);
    if (running(sourceState(v->source)))
        alSourcef(v->source, AL_SEC_OFFSET, seconds);
    else
        v->pendingOffset = seconds;
}

OpenALAudio::OneShot& OpenALAudio::freeOneShot() {
    // Finished one-shots give their slots back first, so a sounding one is not cut off while a
    // finished one still holds a slot.
    reclaimFinishedOneShots();
    auto freeSlot = std::find_if(oneShots_.begin(), oneShots_.end(),
                                 [](const OneShot& shot) { return shot.source && shot.owner == 0; });
    if (freeSlot != oneShots_.end()) return *freeSlot;
    // All busy: the oldest one-shot gives way to the new one.
    OneShot& oldest = *std::min_element(oneShots_.begin(), oneShots_.end(), [](const auto& a, const auto& b) {
        return a.startedAt < b.startedAt;
    });
    release(oldest);
    return oldest;
}

void OpenALAudio::playOneShot(VoiceId voice, AudioClipPtr clip, float volumeScale) {
    Voice* v = find(voice);
    if (!v || !clip) return;
    bind();
    // Fetched before a slot is chosen, so a clip that cannot be played does not cost another
    // one-shot its slot.
    const unsigned buffer = bufferFor(clip);
    if (!buffer) return;
    OneShot& shot = freeOneShot();
    if (!shot.source) return;
    alSourcei(shot.source, AL_BUFFER, static_cast<ALint>(buffer));
    // The slot may still carry the gain and pitch of its last sound, so both are set again from
    // the voice.
    alSourcef(shot.source, AL_GAIN, v->gain * volumeScale);
    alSourcef(shot.source, AL_PITCH, v->pitch);
    alSourcei(shot.source, AL_LOOPING, AL_FALSE);
    alSourcePlay(shot.source);
    shot.owner = voice;
    shot.clip = std::move(clip);
    shot.volumeScale = volumeScale;
    // A rising count and not a time, so one-shots started in the same frame still have an order
    // for freeOneShot().
    shot.startedAt = ++oneShotCounter_;
}

// Empties the slot but keeps its source for reuse. Stopping comes first because AL will not detach
// the buffer of a playing source, and detaching is what lets that buffer be deleted later. Owner 0
// marks the slot free.
void OpenALAudio::release(OneShot& shot) {
    if (!shot.source) return;
    alSourceStop(shot.source);
    alSourcei(shot.source, AL_BUFFER, 0);
    shot.owner = 0;
    shot.clip.reset();
}

// Paused one-shots are not AL_STOPPED, so they keep their slots until resumed or released.
void OpenALAudio::reclaimFinishedOneShots() {
    for (OneShot& shot : oneShots_)
        if (shot.owner != 0 && sourceState(shot.source) == AL_STOPPED) release(shot);
}

void OpenALAudio::dropUnusedBuffers() {
    std::erase_if(buffers_, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        alDeleteBuffers(1, &entry.second.buffer);
        return true;
    });
}

// The listener belongs to the context, so this scales the sources of this backend alone.
void OpenALAudio::setMasterVolume(float volume) {
    bind();
    alListenerf(AL_GAIN, volume);
}

// The frame time is ignored because playback advances by itself on a device, or through render()
// on a loopback one. Slots are reclaimed before buffers are dropped, so a finished one-shot no
// longer has its buffer attached.
void OpenALAudio::update(float) {
    bind();
    reclaimFinishedOneShots();
    dropUnusedBuffers();
    alGetError();  // nothing above is worth failing a frame for
}

}  // namespace engine
