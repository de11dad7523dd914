#pragma once
// Sound effects: named clips from <data>/sounds/<name>.wav (or .ogg), played once, or through
// pooled sources for sounds that start, stop, loop and overlap (pours). Behind an interface so
// another backend can replace SDL_mixer. Without an audio device everything keeps working and
// stays silent; that is logged once.
#include <memory>
#include <string>
#include <string_view>

namespace flasko {

// One playing voice. Sources belong to their Audio and stay valid as long as it lives.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void SetClip(std::string_view name) = 0;  // stops a clip that is playing
    virtual const std::string& Clip() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool Loop() const = 0;
    virtual void SetVolume(float volume) = 0;  // 0..1, applies at once
    virtual float Volume() const = 0;
    // A disabled source stays silent: disabling stops it and Play does nothing.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    virtual void Play() = 0;  // from the start
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

struct AudioOptions {
    int frequency = 44100;
    int oneShotChannels = 8;  // clips from PlayOnce that can sound at the same time
    int initialSources = 2;   // pooled sources made up front
    // Samples per mixing buffer. Closing the device waits for its thread to finish one buffer,
    // so a device nobody listens to (offscreen) takes small ones.
    int bufferSamples = 1024;
};

class Audio {
public:
    virtual ~Audio() = default;

    virtual bool HasDevice() const = 0;

    // The master switch: off stops every sound and keeps new ones silent.
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;

    // Loads a clip ahead of its first use. False when there is no such clip (logged once per name).
    virtual bool LoadClip(std::string_view name) = 0;
    virtual void PlayOnce(std::string_view name, float volume = 1) = 0;
    virtual void StopAll() = 0;

    // A free source from the pool, enabled, with no clip; a new one when all are taken.
    virtual AudioSource* AcquireSource() = 0;
    // Stops and disables the source and puts it back; sources not taken from this pool are ignored.
    virtual void ReturnSource(AudioSource* source) = 0;
    virtual int SourceCount() const = 0;
    virtual int FreeSourceCount() const = 0;
};

// SDL_mixer holds one device per process: a second live instance gets no device (and says so).
std::unique_ptr<Audio> CreateSdlAudio(const AudioOptions& options = {});

}  // namespace flasko
