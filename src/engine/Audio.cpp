/*
 * Plays clips through SDL_mixer, splitting its channels in two: the lowest belong one each to
 * pooled sources, and the rest are shared by one-shot sounds. Clips are decoded on first use and
 * cached by name in the audio object, which owns them; sources only borrow the pointers. Names
 * that failed are remembered as well, so they are neither read nor logged again. When no device
 * opens, sources still exist with channel -1 and keep their settings, while playing does nothing.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TextFormat.h"

namespace flasko {

namespace {

// SDL_mixer's device and channels are process-wide; only one SdlAudio may own them.
bool& MixerTaken() {
    static bool taken = false;
    return taken;
}

// Maps 0..1 to SDL_mixer's 0..128, rounding to nearest: 0.5 gives 64, and anything above 1 gives
// 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlAudio;

// A voice bound to one mixer channel for its whole life. It refers back to its owner for the
// master switch and for clips, so it must not outlive it.
class SdlSource final : public AudioSource {
public:
    SdlSource(SdlAudio& owner, int channel) : _owner(owner), _channel(channel) {}

    void SetClip(std::string_view name) override;
    const std::string& Clip() const override { return _clip; }
    // Read only when Play starts the clip; a sound already running keeps the looping it began
    // with.
    void SetLoop(bool loop) override { _loop = loop; }
    bool Loop() const override { return _loop; }
    void SetVolume(float volume) override;
    float Volume() const override { return _volume; }
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return _enabled; }
    void Play() override;
    void Stop() override;
    bool IsPlaying() const override;

    bool taken = false;

private:
    SdlAudio& _owner;
    int _channel;  // -1 without a device
    std::string _clip;
    // Borrowed from the owner's cache; null until the first Play after a clip change.
    Mix_Chunk* _chunk = nullptr;
    bool _loop = false;
    bool _enabled = true;
    float _volume = 1;
};

class SdlAudio final : public Audio {
public:
    explicit SdlAudio(const AudioOptions& options);
    ~SdlAudio() override;

    bool HasDevice() const override { return _open; }
    bool Enabled() const override { return _enabled; }
    void SetEnabled(bool enabled) override;
    bool LoadClip(std::string_view name) override;
    void PlayOnce(std::string_view name, float volume) override;
    void StopAll() override;
    AudioSource* AcquireSource() override;
    void ReturnSource(AudioSource* source) override;
    int SourceCount() const override { return static_cast<int>(_sources.size()); }
    int FreeSourceCount() const override;

    // Null when the clip is missing or there is no device.
    Mix_Chunk* Chunk(std::string_view name);

private:
    bool Exists(std::string_view name);
    SdlSource* AddSource();

    bool _open = false;
    bool _ownsMixer = false;
    bool _audioStarted = false;
    bool _enabled = true;
    int _oneShotChannels = 8;
    int _sourceChannels = 0;  // channels 0 .. _sourceChannels - 1 belong to sources
    uint64_t _playCounter = 0;
    std::vector<uint64_t> _oneShotStarted;  // per one-shot channel, for replacing the oldest
    std::map<std::string, Mix_Chunk*, std::less<>> _clips;
    // Clips not found or not readable. An entry is never removed, so a file added later is not
    // noticed by this instance.
    std::set<std::string, std::less<>> _missing;
    std::vector<std::unique_ptr<SdlSource>> _sources;
};

SdlAudio::SdlAudio(const AudioOptions& options) {
    _oneShotChannels = std::max(options.oneShotChannels, 1);
    _oneShotStarted.assign(static_cast<size_t>(_oneShotChannels), 0);
    // Checked before SDL is touched, because a second instance closing or resizing the shared
    // mixer would cut off the first.
    if (MixerTaken()) {
        Log::Error("Audio: another audio device is open in this process; this one stays silent");
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(Format("Audio: no audio ({0}); sounds are off", std::string(SDL_GetError())));
    } else {
        _audioStarted = true;
        Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; without Ogg support only .ogg clips fail
        if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2,
                          std::clamp(options.bufferSamples, 64, 8192)) != 0) {
            Log::Warning(Format("Audio: no audio device ({0}); sounds are off", std::string(Mix_GetError())));
            // Nothing is ever opened later, and a driver may keep a thread that watches for
            // devices (ALSA re-reads its configuration every few seconds).
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            _audioStarted = false;
        } else {
            _open = true;
            _ownsMixer = true;
            MixerTaken() = true;
            Mix_AllocateChannels(_oneShotChannels);
            Mix_ReserveChannels(0);
        }
    }
    // Runs with or without a device, so the pool has the same size either way.
    for (int i = 0; i < options.initialSources; ++i)
        AddSource();
}

SdlAudio::~SdlAudio() {
    // The order matters: channels stop before their chunks are freed, chunks are freed while the
    // mixer is still open, and the process-wide claim is released last so that a later instance
    // can open the device.
    if (_open) Mix_HaltChannel(-1);
    _sources.clear();
    for (auto& [name, chunk] : _clips)
        Mix_FreeChunk(chunk);
    _clips.clear();
    if (_open) {
        Mix_AllocateChannels(0);
        Mix_CloseAudio();
    }
    if (_audioStarted) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (_ownsMixer) MixerTaken() = false;
}

bool SdlAudio::Exists(std::string_view name) {
    const std::string base = "sounds/" + std::string(name);
    return Resources::ReadFile(base + ".wav") || Resources::ReadFile(base + ".ogg");
}

bool SdlAudio::LoadClip(std::string_view name) {
    if (_open) return Chunk(name) != nullptr;
    // Without a device the answer is still whether the clip exists, so callers behave alike.
    if (_missing.count(name)) return false;
    if (Exists(name)) return true;
    Log::Warning(Format("Audio: no clip sounds/{0} (.wav or .ogg)", name));
    _missing.emplace(name);
    return false;
}

Mix_Chunk* SdlAudio::Chunk(std::string_view name) {
    if (!_open) return nullptr;
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    if (_missing.count(name)) return nullptr;
    const std::string base = "sounds/" + std::string(name);
    Mix_Chunk* chunk = nullptr;
    // The .wav wins when both files exist. One that exists but cannot be decoded ends the search,
    // so the .ogg is not tried.
    for (const char* ext : {".wav", ".ogg"}) {
        const auto bytes = Resources::ReadFile(base + ext);
        if (!bytes) continue;
        // The last argument makes SDL_mixer close the stream itself. The chunk holds its own
        // decoded samples, so `bytes` may go once this returns.
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
        if (!chunk)
            Log::Error(Format("Audio: {0}{1} cannot be read: {2}", base, ext, std::string(Mix_GetError())));
        break;
    }
    if (!chunk) {
        // A file that exists was already reported above as unreadable; only a truly absent one is
        // logged here.
        if (!Exists(name)) Log::Warning(Format("Audio: no clip {0} (.wav or .ogg)", base));
        _missing.emplace(name);
        return nullptr;
    }
    _clips.emplace(std::string(name), chunk);
    return chunk;
}

// Switching back on does not resume what was stopped; looping sources have to be played again.
void SdlAudio::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) StopAll();
}

void SdlAudio::StopAll() {
    // Channel -1 means all of them, sources included.
    if (_open) Mix_HaltChannel(-1);
}

void SdlAudio::PlayOnce(std::string_view name, float volume) {
    if (!_enabled || !_open) return;
    Mix_Chunk* chunk = Chunk(name);
    if (!chunk) return;
    // A free one-shot channel, else the one that started longest ago.
    int best = -1;
    for (int i = 0; i < _oneShotChannels; ++i) {
        const int channel = _sourceChannels + i;
        if (!Mix_Playing(channel)) {
            best = i;
            break;
        }
        // With every channel busy and start numbers 5, 3 and 4, index 1 is chosen and its sound
        // cut off.
        if (best < 0 || _oneShotStarted[static_cast<size_t>(i)] < _oneShotStarted[static_cast<size_t>(best)])
            best = i;
    }
    const int channel = _sourceChannels + best;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolume(volume));
    // The counter rises only for sounds that really started, so a lower number means an older
    // sound.
    if (Mix_PlayChannel(channel, chunk, 0) >= 0) _oneShotStarted[static_cast<size_t>(best)] = ++_playCounter;
}

SdlSource* SdlAudio::AddSource() {
    int channel = -1;
    if (_open) {
        // Sources take the lowest channels, reserved so one-shots never land on them.
        channel = _sourceChannels++;
        Mix_AllocateChannels(_sourceChannels + _oneShotChannels);
        Mix_ReserveChannels(_sourceChannels);
        Mix_HaltChannel(channel);  // it was the first one-shot channel until now
    }
    _sources.push_back(std::make_unique<SdlSource>(*this, channel));
    return _sources.back().get();
}

AudioSource* SdlAudio::AcquireSource() {
    SdlSource* source = nullptr;
    for (auto& s : _sources) {
        if (!s->taken) {
            source = s.get();
            break;
        }
    }
    if (!source) source = AddSource();
    source->taken = true;
    // Wipes what the previous user left behind; ReturnSource only stops and disables.
    source->SetClip({});
    source->SetLoop(false);
    source->SetVolume(1);
    source->SetEnabled(true);
    return source;
}

void SdlAudio::ReturnSource(AudioSource* source) {
    for (auto& s : _sources) {
        if (s.get() != source) continue;
        if (!s->taken) return;  // returned twice: it is already free
        s->Stop();
        s->SetEnabled(false);
        s->taken = false;
        return;
    }
}

int SdlAudio::FreeSourceCount() const {
    return static_cast<int>(
        std::count_if(_sources.begin(), _sources.end(), [](const auto& s) { return !s->taken; }));
}

void SdlSource::SetClip(std::string_view name) {
    // Setting the same name again leaves a playing clip undisturbed.
    if (name == _clip) return;
    Stop();
    _clip = std::string(name);
    _chunk = nullptr;
}

void SdlSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_channel >= 0) Mix_Volume(_channel, MixVolume(_volume));
}

void SdlSource::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) Stop();
}

void SdlSource::Play() {
    if (!_enabled || !_owner.Enabled() || _channel < 0 || _clip.empty()) return;
    // Looked up late, so SetClip costs no file access and a missing clip is reported only when
    // played.
    if (!_chunk) _chunk = _owner.Chunk(_clip);
    if (!_chunk) return;
    Mix_Volume(_channel, MixVolume(_volume));
    // -1 repeats until stopped; 0 plays once.
    Mix_PlayChannel(_channel, _chunk, _loop ? -1 : 0);
}

void SdlSource::Stop() {
    if (_channel >= 0) Mix_HaltChannel(_channel);
}

bool SdlSource::IsPlaying() const {
    // Comparing chunks makes sure the channel is sounding this source's current clip.
    return _channel >= 0 && _chunk && Mix_Playing(_channel) && Mix_GetChunk(_channel) == _chunk;
}

}  // namespace

std::unique_ptr<Audio> CreateSdlAudio(const AudioOptions& options) {
    return std::make_unique<SdlAudio>(options);
}

}  // namespace flasko
