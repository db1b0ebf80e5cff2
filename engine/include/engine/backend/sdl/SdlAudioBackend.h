#pragma once

// Sound through SDL_mixer: effects on mixer channels (a play id is tied to the channel it sounds
// on until another effect takes that channel), background music as a stream. Files are recognised
// by their content, not their names, so WAVE data under an ".mp3" name plays.
//
// Without a sound device (a server, CI) open() fails with one log line and the backend goes on as
// silence: every call succeeds, nothing sounds, no effect counts as playing.

#include <SDL_mixer.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace qe::sdl {

class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the sound device (SDL's audio subsystem is started if needed). False: silence.
    bool open();
    bool isSilent() const { return !open_; }

    bool preloadEffect(const std::string& path) override;
    bool playEffect(int id, const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setEffectsVolume(float volume) override;
    void setMusicVolume(float volume) override;
    bool isEffectPlaying(int id) const override;

    // Channels mixed at once; an effect started while all are busy takes the oldest one's place.
    static constexpr int kChannels = 32;

private:
    Mix_Chunk* chunk(const std::string& path);
    int channelOf(int id) const;
    void applyChannelVolume(int channel);

    bool open_ = false;
    bool startedAudio_ = false;  // this object started SDL's audio subsystem
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> unreadable_;  // logged once each
    std::vector<int> channelOwner_;     // play id on each channel (0: none)
    std::vector<float> channelGain_;
    std::vector<std::uint64_t> channelStart_;  // when each channel was last started, to pick the oldest
    std::uint64_t starts_ = 0;
    Mix_Music* music_ = nullptr;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace qe::sdl
