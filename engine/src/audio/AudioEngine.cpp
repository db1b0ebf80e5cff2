/*
 * Plays sound effects and background music by file name through a replaceable backend. The engine
 * turns a name into a full path, brings the numbers into range and then forwards the call, so a
 * backend gets neither an unresolved name nor a NaN. The backend used by default makes no sound:
 * it appends each call to a list that a caller can take away and inspect. Volumes and effect ids
 * belong to the engine and outlive a change of backend, while the music flags start again with
 * each one.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/asset/FileUtils.h"
#include "engine/core/Log.h"

namespace qe {

const char* audioRecordKindName(AudioRecord::Kind kind) {
    using Kind = AudioRecord::Kind;
    switch (kind) {
        case Kind::PreloadEffect:
            return "preload";
        case Kind::PlayEffect:
            return "play";
        case Kind::StopEffect:
            return "stop";
        case Kind::StopAllEffects:
            return "stopAll";
        case Kind::PlayMusic:
            return "music";
        case Kind::StopMusic:
            return "stopMusic";
        case Kind::PauseMusic:
            return "pauseMusic";
        case Kind::ResumeMusic:
            return "resumeMusic";
        case Kind::EffectsVolume:
            return "effectsVolume";
        case Kind::MusicVolume:
            return "musicVolume";
    }
    // Reached only by a value outside the listed kinds. With no default case above, a compiler
    // that checks enum switches can point out a kind that was added but not named.
    return "?";
}

// --- RecordingAudioBackend -------------------------------------------------------------------

namespace {

AudioRecord record(AudioRecord::Kind kind, std::string file = {}, int id = 0, bool loop = false, float value = 0) {
    AudioRecord r{kind, std::move(file)};
    r.id = id;
    r.loop = loop;
    r.value = value;
    return r;
}

}  // namespace

bool RecordingAudioBackend::preloadEffect(const std::string& path) {
    records_.push_back(record(AudioRecord::Kind::PreloadEffect, path));
    return true;
}

// Pitch, pan and gain are not recorded. Only looping sounds enter playing_, so isEffectPlaying is
// false for a one-shot straight after it was played, while a loop counts as playing until it is
// stopped.
bool RecordingAudioBackend::playEffect(int id, const std::string& path, bool loop, float, float, float) {
    records_.push_back(record(AudioRecord::Kind::PlayEffect, path, id, loop));
    if (loop) playing_.push_back(id);
    return true;
}

void RecordingAudioBackend::stopEffect(int id) {
    records_.push_back(record(AudioRecord::Kind::StopEffect, {}, id));
    // An id that is not in the list changes nothing here, but the stop call has still been
    // recorded.
    std::erase(playing_, id);
}

void RecordingAudioBackend::stopAllEffects() {
    records_.push_back(record(AudioRecord::Kind::StopAllEffects));
    playing_.clear();
}

bool RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    records_.push_back(record(AudioRecord::Kind::PlayMusic, path, 0, loop));
    return true;
}

void RecordingAudioBackend::stopMusic() { records_.push_back(record(AudioRecord::Kind::StopMusic)); }

void RecordingAudioBackend::pauseMusic() { records_.push_back(record(AudioRecord::Kind::PauseMusic)); }

void RecordingAudioBackend::resumeMusic() { records_.push_back(record(AudioRecord::Kind::ResumeMusic)); }

void RecordingAudioBackend::setEffectsVolume(float volume) {
    records_.push_back(record(AudioRecord::Kind::EffectsVolume, {}, 0, false, volume));
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    records_.push_back(record(AudioRecord::Kind::MusicVolume, {}, 0, false, volume));
}

bool RecordingAudioBackend::isEffectPlaying(int id) const {
    return std::find(playing_.begin(), playing_.end(), id) != playing_.end();
}

// Leaves an empty list behind, so the next take returns only later calls. playing_ is untouched:
// loops still count as playing.
std::vector<AudioRecord> RecordingAudioBackend::take() { return std::exchange(records_, {}); }

// --- AudioEngine -----------------------------------------------------------------------------

AudioEngine& AudioEngine::getInstance() {
    // Created on first use and never deleted, so code that runs during static destruction can
    // still call it.
    static auto* engine = new AudioEngine;
    return *engine;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

// Null selects a new recorder. The previous backend is destroyed on assignment, and nextId_
// carries on, so ids given out earlier are not reused on the new device.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    backend_ = std::move(backend);
    musicPlaying_ = false;
    musicPaused_ = false;
    // A new device starts at full volume; bring it to the engine's settings (a muted game
    // stays muted across the switch).
    if (effectsVolume_ != 1.0f) backend_->setEffectsVolume(effectsVolume_);
    if (musicVolume_ != 1.0f) backend_->setMusicVolume(musicVolume_);
}

// Null when another kind of backend is installed. The engine keeps ownership, so the pointer
// dangles after the next setBackend or reset.
RecordingAudioBackend* AudioEngine::recorder() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

void AudioEngine::reset() {
    effectsVolume_ = 1.0f;
    musicVolume_ = 1.0f;
    reportedMissing_.clear();
    // Comes after the volumes are back at 1, so setBackend sends no volume calls and the new
    // recorder starts with no records.
    setBackend(nullptr);
}

std::string AudioEngine::resolve(std::string_view file) {
    // One line per sound name, in the audio engine's words.
    std::string path = FileUtils::getInstance().findFullPath(file);
    if (path.empty() && reportedMissing_.find(file) == reportedMissing_.end()) {
        reportedMissing_.emplace(file);
        // The length is passed explicitly because a string_view need not end in a null character.
        logWarning("audio: sound file not found: \"%.*s\"", static_cast<int>(file.size()), file.data());
    }
    return path;
}

void AudioEngine::preloadEffect(std::string_view file) {
    const std::string path = resolve(file);
    if (path.empty()) return;
    backend_->preloadEffect(path);
}

int AudioEngine::playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) {
    const std::string path = resolve(file);
    if (path.empty()) return 0;
    // Written as a negated test so that NaN fails it too: 0, -2, NaN and infinity all become 1,
    // while 0.5 stays. There is no upper limit.
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) pitch = 1.0f;
    // NaN is tested first because std::clamp would let it through. A pan of 1.7 becomes 1.
    pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    gain = std::isnan(gain) ? 1.0f : std::clamp(gain, 0.0f, 1.0f);
    // The id is spent even when the device fails, so that an id the device may have seen is
    // never handed out twice.
    const int id = nextId_++;
    // If the device refuses id 7, the caller gets 0 and the next sound gets 8.
    return backend_->playEffect(id, path, loop, pitch, pan, gain) ? id : 0;
}

void AudioEngine::stopEffect(int id) {
    // playEffect reports failure as 0, so its result can be passed here unchecked.
    if (id <= 0) return;
    backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }

void AudioEngine::playBackgroundMusic(std::string_view file, bool loop) {
    const std::string path = resolve(file);
    // A missing file leaves the current music and both flags as they were.
    if (path.empty()) return;
    // A device that fails on the new file has dropped whatever it was playing before.
    musicPlaying_ = backend_->playMusic(path, loop);
    musicPaused_ = false;
}

void AudioEngine::stopBackgroundMusic() {
    backend_->stopMusic();
    musicPlaying_ = false;
    musicPaused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    backend_->pauseMusic();
    // The device is told in any case, but the flag is set only over playing music. musicPlaying_
    // stays true during a pause.
    if (musicPlaying_) musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    backend_->resumeMusic();
    musicPaused_ = false;
}

void AudioEngine::setEffectsVolume(float volume) {
    if (std::isnan(volume)) {
        logWarning("audio: effects volume is not a number; kept at %g", static_cast<double>(effectsVolume_));
        return;
    }
    // Infinities are clamped as well; only NaN is refused above. The stored value is what
    // setBackend hands to a later device.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (std::isnan(volume)) {
        logWarning("audio: music volume is not a number; kept at %g", static_cast<double>(musicVolume_));
        return;
    }
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMusicVolume(musicVolume_);
}

}  // namespace qe
