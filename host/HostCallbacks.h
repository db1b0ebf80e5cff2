#pragma once

// What the host calls back. Each callback is an exported function named
// "Java_com_tolvana_quillo_CppBridge_" + its name (host/jni/), and can also be run from C++ by
// name (the desktop bridge, the simulator). Callbacks only store settings and post custom events.
//
// Callbacks must run on the engine's thread. One that arrives on another thread (a host that calls
// from its own thread) is queued and run on the engine's thread at the start of its next frame, in
// arrival order; the queue is the one piece of the game that is safe to touch from any thread.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

enum class HostCallbackId {
    Abcdef,                          // the player's voice was heard
    OnAdsWatchedBridge,              // a rewarded video was watched to the end
    OnNoAdsAvailabelBridge,          // no rewarded video to show
    CheckShareOnDayAvailabelBridge,  // a share through the channel (int) was completed
    OnStartVideoRecording,
    OnStopVideoRecording,
    OnVideoRecordingIntentShowed,
    OnVideoRecordingIntentDismissed,
    Count
};

struct HostCallback {
    HostCallbackId id;
    std::string_view name;  // without the export prefix
    bool takesInt;          // the channel of the share check
    std::string_view effect;
};

class HostCallbacks {
public:
    static constexpr std::string_view kExportPrefix = "Java_com_tolvana_quillo_CppBridge_";

    static constexpr std::array<HostCallback, static_cast<std::size_t>(HostCallbackId::Count)> kTable{{
        {HostCallbackId::Abcdef, "abcdef", false, "posts \"R%d.start_AniListen\" for the room in front"},
        {HostCallbackId::OnAdsWatchedBridge, "onAdsWatchedBridge", false,
         "stores kEventCell1 false, kEventDone1 true, kDateXemQC now; posts \"event.updatebt\""},
        {HostCallbackId::OnNoAdsAvailabelBridge, "onNoAdsAvailabelBridge", false, "posts \"event.setAlert\""},
        {HostCallbackId::CheckShareOnDayAvailabelBridge, "checkShareOnDayAvailabelBridge", true,
         "ShareManagerHelper::checkShareOnDay(channel)"},
        {HostCallbackId::OnStartVideoRecording, "onStartVideoRecording", false,
         "posts \"event.videorecordingstarted\""},
        {HostCallbackId::OnStopVideoRecording, "onStopVideoRecording", false, "posts \"event.videorecordingstopped\""},
        {HostCallbackId::OnVideoRecordingIntentShowed, "onVideoRecordingIntentShowed", false,
         "posts \"event.videorecordingshowed\""},
        {HostCallbackId::OnVideoRecordingIntentDismissed, "onVideoRecordingIntentDismissed", false,
         "posts \"event.videorecordingdismissed\""},
    }};

    static const HostCallback& get(HostCallbackId id) { return kTable[static_cast<std::size_t>(id)]; }
    // By its name, with or without the export prefix; null when there is none of that name.
    static const HostCallback* find(std::string_view name);

    // Runs the callback of that name at once (engine thread only). An unknown name, or a missing
    // channel for the share check, runs nothing, logs one line and gives false. A number given to a
    // callback that takes none is ignored (one log line).
    static bool invoke(std::string_view name, std::optional<int> arg = std::nullopt);
    // Runs the callback at once, `arg` being ignored unless it takes one (engine thread only).
    static void run(HostCallbackId id, int arg = 0);

    // The entry for the host, from any thread: runs at once on the engine's thread, else queues.
    static void fromHost(HostCallbackId id, int arg = 0);

    // Makes the calling thread the engine's thread and has the director's scheduler run the queued
    // callbacks at the start of every frame; runs those already queued. Called by the launch
    // sequence's host hooks; calling it again (also after the director was reset) is harmless.
    static void attachToEngineThread();
    // Whether the calling thread is the engine's thread (false before any attach).
    static bool isEngineThread();
    // Runs the queued callbacks in arrival order (engine thread only); returns how many ran.
    static std::size_t deliverQueued();
    // Callbacks waiting for the engine's thread.
    static std::size_t queuedCount();
};

namespace hostdetail {
constexpr bool callbacksInOrder() {
    for (std::size_t i = 0; i < HostCallbacks::kTable.size(); ++i)
        if (static_cast<std::size_t>(HostCallbacks::kTable[i].id) != i) return false;
    return true;
}
}  // namespace hostdetail
static_assert(hostdetail::callbacksInOrder(), "HostCallbacks::kTable must follow the order of HostCallbackId");
