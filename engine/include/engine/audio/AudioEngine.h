#pragma once

// Sound effects and background music. The engine talks to a device through an AudioBackend: the
// SDL one on the desktop, the recording one in headless runs (every start and stop is noted, so
// tests and `dump audio` can see what was played). Missing files play nothing and log once.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qe {

// One call the audio engine made, as the recording backend keeps it.
struct AudioRecord {
    enum class Kind {
        PreloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        EffectsVolume,
        MusicVolume
    };
    Kind kind;
    std::string file;  // effect or music file, when the call names one
    int id = 0;        // play id of an effect
    bool loop = false;
    float value = 0;  // volume for the volume calls (already clamped to 0..1)
};

// Short stable names used by `dump audio`: "preload", "play", "stop", "stopAll", "music",
// "stopMusic", "pauseMusic", "resumeMusic", "effectsVolume", "musicVolume".
const char* audioRecordKindName(AudioRecord::Kind kind);

// A device starts with both volumes at 1, no music and no effect sounding.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `path` is the resolved file; returns false when it cannot be played.
    virtual bool preloadEffect(const std::string& path) = 0;
    virtual bool playEffect(int id, const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void setMusicVolume(float volume) = 0;
    // True while the effect with this id is still sounding.
    virtual bool isEffectPlaying(int id) const = 0;
};

// Keeps no sound; remembers every call in order. It has no notion of time, so an effect played
// once counts as finished at once; a looped effect counts as playing until it is stopped (by id
// or by stopAllEffects).
class RecordingAudioBackend final : public AudioBackend {
public:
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

    const std::vector<AudioRecord>& records() const { return records_; }
    // Returns the records since the previous take and forgets them.
    std::vector<AudioRecord> take();

private:
    std::vector<AudioRecord> records_;
    std::vector<int> playing_;
};

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // Replaces the device (null installs a fresh recorder). The engine starts with a
    // RecordingAudioBackend. Volumes that are not 1 are passed on to the new device; music and
    // effects are not carried over, so the music counts as stopped afterwards.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The recording backend when it is the one in use, else null.
    RecordingAudioBackend* recorder();

    // Back to the start: a fresh recorder, both volumes 1, no music, missing names reported
    // afresh. Play ids keep counting.
    void reset();

    // Files are looked up through FileUtils' search paths; a name that resolves nowhere plays
    // nothing and is logged once (the first time it is asked for).
    void preloadEffect(std::string_view file);
    // Returns the play id (1, 2, 3, ... never reused in a process); 0 when nothing was played.
    // A missing file takes no id. Gain is clamped to 0..1, pan to -1..1; a pitch that is not
    // positive plays at 1.
    int playEffect(std::string_view file, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    // Id 0 (what a missing sound returned) stops nothing and is not passed on.
    void stopEffect(int id);
    void stopAllEffects();
    bool isEffectPlaying(int id) const { return id > 0 && backend_->isEffectPlaying(id); }
    // A missing music file leaves the current music as it is.
    void playBackgroundMusic(std::string_view file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Music that was started and neither stopped nor paused. Music played once keeps counting as
    // playing until stopped: the engine is not told when a device reaches the end.
    bool isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
    bool isBackgroundMusicPaused() const { return musicPlaying_ && musicPaused_; }

    // Volumes from 0 to 1, clamped.
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return musicVolume_; }

private:
    AudioEngine();
    // The full path, or empty (after one log line per name) when the file is nowhere.
    std::string resolve(std::string_view file);

    std::unique_ptr<AudioBackend> backend_;
    std::set<std::string, std::less<>> reportedMissing_;
    int nextId_ = 1;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
};

}  // namespace qe
