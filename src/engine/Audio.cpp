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

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlAudio;

class SdlSource final : public AudioSource {
public:
    SdlSource(SdlAudio& owner, int channel) : owner_(owner), channel_(channel) {}

    void SetClip(std::string_view name) override;
    const std::string& Clip() const override { return clip_; }
    void SetLoop(bool loop) override { loop_ = loop; }
    bool Loop() const override { return loop_; }
    void SetVolume(float volume) override;
    float Volume() const override { return volume_; }
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return enabled_; }
    void Play() override;
    void Stop() override;
    bool IsPlaying() const override;

    bool taken = false;

private:
    SdlAudio& owner_;
    int channel_;  // -1 without a device
    std::string clip_;
    Mix_Chunk* chunk_ = nullptr;
    bool loop_ = false;
    bool enabled_ = true;
    float volume_ = 1;
};

class SdlAudio final : public Audio {
public:
    explicit SdlAudio(const AudioOptions& options);
    ~SdlAudio() override;

    bool HasDevice() const override { return open_; }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;
    bool LoadClip(std::string_view name) override;
    void PlayOnce(std::string_view name, float volume) override;
    void StopAll() override;
    AudioSource* AcquireSource() override;
    void ReturnSource(AudioSource* source) override;
    int SourceCount() const override { return static_cast<int>(sources_.size()); }
    int FreeSourceCount() const override;

    // Null when the clip is missing or there is no device.
    Mix_Chunk* Chunk(std::string_view name);

private:
    bool Exists(std::string_view name);
    SdlSource* AddSource();

    bool open_ = false;
    bool ownsMixer_ = false;
    bool audioStarted_ = false;
    bool enabled_ = true;
    int oneShotChannels_ = 8;
    int sourceChannels_ = 0;  // channels 0 .. sourceChannels_ - 1 belong to sources
    uint64_t playCounter_ = 0;
    std::vector<uint64_t> oneShotStarted_;  // per one-shot channel, for replacing the oldest
    std::map<std::string, Mix_Chunk*, std::less<>> clips_;
    std::set<std::string, std::less<>> missing_;
    std::vector<std::unique_ptr<SdlSource>> sources_;
};

SdlAudio::SdlAudio(const AudioOptions& options) {
    oneShotChannels_ = std::max(options.oneShotChannels, 1);
    oneShotStarted_.assign(static_cast<size_t>(oneShotChannels_), 0);
    if (MixerTaken()) {
        Log::Error("Audio: another audio device is open in this process; this one stays silent");
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(Format("Audio: no audio ({0}); sounds are off", std::string(SDL_GetError())));
    } else {
        audioStarted_ = true;
        Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; without Ogg support only .ogg clips fail
        if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Log::Warning(Format("Audio: no audio device ({0}); sounds are off", std::string(Mix_GetError())));
        } else {
            open_ = true;
            ownsMixer_ = true;
            MixerTaken() = true;
            Mix_AllocateChannels(oneShotChannels_);
            Mix_ReserveChannels(0);
        }
    }
    for (int i = 0; i < options.initialSources; ++i)
        AddSource();
}

SdlAudio::~SdlAudio() {
    if (open_) Mix_HaltChannel(-1);
    sources_.clear();
    for (auto& [name, chunk] : clips_)
        Mix_FreeChunk(chunk);
    clips_.clear();
    if (open_) {
        Mix_AllocateChannels(0);
        Mix_CloseAudio();
    }
    if (audioStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (ownsMixer_) MixerTaken() = false;
}

bool SdlAudio::Exists(std::string_view name) {
    const std::string base = "sounds/" + std::string(name);
    return Resources::ReadFile(base + ".wav") || Resources::ReadFile(base + ".ogg");
}

bool SdlAudio::LoadClip(std::string_view name) {
    if (open_) return Chunk(name) != nullptr;
    // Without a device the answer is still whether the clip exists, so callers behave alike.
    if (missing_.count(name)) return false;
    if (Exists(name)) return true;
    Log::Warning(Format("Audio: no clip sounds/{0} (.wav or .ogg)", name));
    missing_.emplace(name);
    return false;
}

Mix_Chunk* SdlAudio::Chunk(std::string_view name) {
    if (!open_) return nullptr;
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (missing_.count(name)) return nullptr;
    const std::string base = "sounds/" + std::string(name);
    Mix_Chunk* chunk = nullptr;
    for (const char* ext : {".wav", ".ogg"}) {
        const auto bytes = Resources::ReadFile(base + ext);
        if (!bytes) continue;
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
        if (!chunk)
            Log::Error(Format("Audio: {0}{1} cannot be read: {2}", base, ext, std::string(Mix_GetError())));
        break;
    }
    if (!chunk) {
        if (!Exists(name)) Log::Warning(Format("Audio: no clip {0} (.wav or .ogg)", base));
        missing_.emplace(name);
        return nullptr;
    }
    clips_.emplace(std::string(name), chunk);
    return chunk;
}

void SdlAudio::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) StopAll();
}

void SdlAudio::StopAll() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlAudio::PlayOnce(std::string_view name, float volume) {
    if (!enabled_ || !open_) return;
    Mix_Chunk* chunk = Chunk(name);
    if (!chunk) return;
    // A free one-shot channel, else the one that started longest ago.
    int best = -1;
    for (int i = 0; i < oneShotChannels_; ++i) {
        const int channel = sourceChannels_ + i;
        if (!Mix_Playing(channel)) {
            best = i;
            break;
        }
        if (best < 0 || oneShotStarted_[static_cast<size_t>(i)] < oneShotStarted_[static_cast<size_t>(best)])
            best = i;
    }
    const int channel = sourceChannels_ + best;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, 0) >= 0) oneShotStarted_[static_cast<size_t>(best)] = ++playCounter_;
}

SdlSource* SdlAudio::AddSource() {
    int channel = -1;
    if (open_) {
        // Sources take the lowest channels, reserved so one-shots never land on them.
        channel = sourceChannels_++;
        Mix_AllocateChannels(sourceChannels_ + oneShotChannels_);
        Mix_ReserveChannels(sourceChannels_);
        Mix_HaltChannel(channel);  // it was the first one-shot channel until now
    }
    sources_.push_back(std::make_unique<SdlSource>(*this, channel));
    return sources_.back().get();
}

AudioSource* SdlAudio::AcquireSource() {
    SdlSource* source = nullptr;
    for (auto& s : sources_) {
        if (!s->taken) {
            source = s.get();
            break;
        }
    }
    if (!source) source = AddSource();
    source->taken = true;
    source->SetClip({});
    source->SetLoop(false);
    source->SetVolume(1);
    source->SetEnabled(true);
    return source;
}

void SdlAudio::ReturnSource(AudioSource* source) {
    for (auto& s : sources_) {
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
        std::count_if(sources_.begin(), sources_.end(), [](const auto& s) { return !s->taken; }));
}

void SdlSource::SetClip(std::string_view name) {
    if (name == clip_) return;
    Stop();
    clip_ = std::string(name);
    chunk_ = nullptr;
}

void SdlSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (channel_ >= 0) Mix_Volume(channel_, MixVolume(volume_));
}

void SdlSource::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) Stop();
}

void SdlSource::Play() {
    if (!enabled_ || !owner_.Enabled() || channel_ < 0 || clip_.empty()) return;
    if (!chunk_) chunk_ = owner_.Chunk(clip_);
    if (!chunk_) return;
    Mix_Volume(channel_, MixVolume(volume_));
    Mix_PlayChannel(channel_, chunk_, loop_ ? -1 : 0);
}

void SdlSource::Stop() {
    if (channel_ >= 0) Mix_HaltChannel(channel_);
}

bool SdlSource::IsPlaying() const {
    return channel_ >= 0 && chunk_ && Mix_Playing(channel_) && Mix_GetChunk(channel_) == chunk_;
}

}  // namespace

std::unique_ptr<Audio> CreateSdlAudio(const AudioOptions& options) {
    return std::make_unique<SdlAudio>(options);
}

}  // namespace flasko
