#include "engine/backend/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

#if QUILLO_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace qe::sdl {
namespace {

#if QUILLO_HAVE_ALSA
// libasound writes every step of a failed open to the standard error (nine lines when there is no
// sound card); the one line that matters is the backend's own. Its details go to the debug log.
void quietAlsa(const char* file, int line, const char* function, int error, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    logDebug("audio: ALSA %s:%d (%s): %s (%d)", file ? file : "?", line, function ? function : "?", text, error);
}
#endif

// The one line a player sees when the game has no sound.
void reportNoDevice(const char* reason) {
    logInfo("no audio device: sound is off");
    logDebug("audio: %s", reason);
}

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSamples = 1024;  // about 23 ms of latency at 44.1 kHz

int mixerVolume(float fraction) {
    return static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioBackend::SdlAudioBackend()
    : channelOwner_(kChannels, 0), channelGain_(kChannels, 1.0f), channelStart_(kChannels, 0) {}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::open() {
    if (open_) return true;
#if QUILLO_HAVE_ALSA
    snd_lib_error_set_handler(quietAlsa);
#endif
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reportNoDevice(SDL_GetError());
            return false;
        }
        startedAudio_ = true;
    }
    // Decoders for compressed music, where the library has them; WAVE needs none.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSamples) != 0) {
        reportNoDevice(Mix_GetError());
        Mix_Quit();
        if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedAudio_ = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    open_ = true;
    return true;
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    // The format is read from the content (RIFF, Ogg, MP3 ...), whatever the name says. The file is
    // closed here: the mixer leaks it when it cannot read the content.
    SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* c = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
    if (source) SDL_RWclose(source);
    if (!c && unreadable_.insert(path).second)
        logWarning("audio: \"%s\" cannot be played: %s", path.c_str(), Mix_GetError());
    chunks_[path] = c;  // a failure is remembered, so it is tried once
    return c;
}

bool SdlAudioBackend::preloadEffect(const std::string& path) {
    if (!open_) return true;
    return chunk(path) != nullptr;
}

int SdlAudioBackend::channelOf(int id) const {
    if (id <= 0) return -1;
    for (int c = 0; c < kChannels; ++c)
        if (channelOwner_[static_cast<std::size_t>(c)] == id) return c;
    return -1;
}

void SdlAudioBackend::applyChannelVolume(int channel) {
    Mix_Volume(channel, mixerVolume(channelGain_[static_cast<std::size_t>(channel)] * effectsVolume_));
}

bool SdlAudioBackend::playEffect(int id, const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!open_) return true;
    Mix_Chunk* c = chunk(path);
    if (!c) return false;
    if (pitch != 1.0f) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            logDebug("audio: the mixer has no pitch; effects play at their own");
        }
    }
    const int loops = loop ? -1 : 0;
    int channel = Mix_PlayChannel(-1, c, loops);
    if (channel < 0) {
        // Every channel busy: the effect started longest ago makes room.
        auto oldest = std::min_element(channelStart_.begin(), channelStart_.end()) - channelStart_.begin();
        channel = static_cast<int>(oldest);
        Mix_HaltChannel(channel);
        channel = Mix_PlayChannel(channel, c, loops);
        if (channel < 0) return false;
    }
    const auto index = static_cast<std::size_t>(channel);
    if (index >= channelOwner_.size()) return false;
    channelOwner_[index] = id;
    channelGain_[index] = std::clamp(gain, 0.0f, 1.0f);
    channelStart_[index] = ++starts_;
    applyChannelVolume(channel);
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255.0f * (p > 0 ? 1.0f - p : 1.0f)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * (p < 0 ? 1.0f + p : 1.0f)));
    Mix_SetPanning(channel, left, right);
    return true;
}

void SdlAudioBackend::stopEffect(int id) {
    const int channel = channelOf(id);
    if (channel < 0) return;
    if (open_) Mix_HaltChannel(channel);
    channelOwner_[static_cast<std::size_t>(channel)] = 0;
}

void SdlAudioBackend::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0);
}

bool SdlAudioBackend::isEffectPlaying(int id) const {
    if (!open_) return false;
    const int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

bool SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!open_) return true;
    // Through an RWops, so that the format is taken from the content: Mix_LoadMUS trusts the name.
    SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Music* next = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
    if (!next) {
        if (unreadable_.insert(path).second)
            logWarning("audio: music \"%s\" cannot be played: %s", path.c_str(), Mix_GetError());
        return false;
    }
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = next;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        logWarning("audio: music \"%s\" does not start: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlAudioBackend::stopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudioBackend::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    for (int c = 0; c < kChannels; ++c) applyChannelVolume(c);
}

void SdlAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

}  // namespace qe::sdl
