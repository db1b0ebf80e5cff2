/*
 * Turns the host's answers into game events and stored state. Callbacks come by name through
 * invoke or by id through fromHost, and both end in run, whose switch picks the effect. invoke
 * runs on the calling thread; fromHost does so only on the engine's thread and otherwise queues
 * the callback for deliverQueued, which runs every frame. attachToEngineThread must be called on
 * the engine's thread to start this: until then, everything given to fromHost waits in the queue.
 */
#include "host/HostCallbacks.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "host/ShareManagerHelper.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/ZoDate.h"

namespace {

// Callbacks handed over by other threads. The engine's own queue (Scheduler::performInNextFrame)
// is not safe to touch from another thread, so the hand-off has a lock of its own and the engine's
// thread drains it from a per-frame update.
struct Handoff {
    std::mutex mutex;
    // Guarded by mutex; callbacks are kept and run in the order they arrived.
    std::vector<std::pair<HostCallbackId, int>> queue;
    // A default id equals no running thread, so it stands for "not attached yet". It is atomic
    // because host threads read it without taking the mutex.
    std::atomic<std::thread::id> engineThread{};
    std::atomic<bool> warnedEarly{false};
};

Handoff& handoff() {
    // Never destroyed: a host thread may still call while the process exits.
    static Handoff* state = new Handoff();
    return *state;
}

void post(const std::string& eventName) {
    qe::Director::getInstance().getEventDispatcher().dispatchCustomEvent(eventName);
}

// The room is read when the callback runs, so one that waited in the queue goes to the room that
// is current by then.
void voiceHeard() { post(KyLib::roomEventName(KyLib::RoomEvent::AniListen, KyLib::roomID)); }

void videoWatched() {
    DataManager* data = DataManager::getInstance();
    {
        // The event made ready and the video's time reach the disk together.
        DataManager::Transaction watched = data->beginTransaction();
        data->setBoolWithKey(keys::numbered(keys::kEventCell, 1), false);
        data->setBoolWithKey(keys::numbered(keys::kEventDone, 1), true);
        data->setDateWithKey(keys::kDateXemQC, ZoDate::getCurrentDate());
    }
    // Sent after the transaction's scope has closed, so listeners do not run inside it.
    post("event.updatebt");
}

void shareCompleted(int channel) { ShareManagerHelper::getInstance()->checkShareOnDay(channel); }

}  // namespace

const HostCallback* HostCallbacks::find(std::string_view name) {
    // The prefix is optional: a name with or without it finds the same entry. The rest must match
    // exactly, including case.
    if (name.starts_with(kExportPrefix)) name.remove_prefix(kExportPrefix.size());
    for (const HostCallback& cb : kTable)
        if (cb.name == name) return &cb;
    return nullptr;
}

bool HostCallbacks::invoke(std::string_view name, std::optional<int> arg) {
    const HostCallback* cb = find(name);
    if (cb == nullptr) {
        qe::logWarning("host: no callback named \"%s\"", std::string(name).c_str());
        return false;
    }
    // A missing number stops the callback, since no value could be assumed for it, while a surplus
    // one only earns a warning. run still receives the surplus number, but only its share case
    // reads arg.
    if (cb->takesInt && !arg) {
        qe::logWarning("host: callback %s needs a number; not run", std::string(cb->name).c_str());
        return false;
    }
    if (!cb->takesInt && arg) {
        qe::logWarning("host: callback %s takes no number; %d ignored", std::string(cb->name).c_str(), *arg);
    }
    run(cb->id, arg.value_or(0));
    return true;
}

void HostCallbacks::run(HostCallbackId id, int arg) {
    switch (id) {
        case HostCallbackId::Abcdef:
            voiceHeard();
            break;
        case HostCallbackId::OnAdsWatchedBridge:
            videoWatched();
            break;
        case HostCallbackId::OnNoAdsAvailabelBridge:
            post("event.setAlert");
            break;
        case HostCallbackId::CheckShareOnDayAvailabelBridge:
            shareCompleted(arg);
            break;
        case HostCallbackId::OnStartVideoRecording:
            post("event.videorecordingstarted");
            break;
        case HostCallbackId::OnStopVideoRecording:
            post("event.videorecordingstopped");
            break;
        case HostCallbackId::OnVideoRecordingIntentShowed:
            post("event.videorecordingshowed");
            break;
        case HostCallbackId::OnVideoRecordingIntentDismissed:
            post("event.videorecordingdismissed");
            break;
        case HostCallbackId::Count:
            break;
    }
}

void HostCallbacks::fromHost(HostCallbackId id, int arg) {
    // Ids beyond the table are dropped before they can be queued or looked up for the log.
    if (static_cast<std::size_t>(id) >= kTable.size()) return;
    if (isEngineThread()) {
        run(id, arg);
        return;
    }
    Handoff& h = handoff();
    {
        std::lock_guard lock(h.mutex);
        h.queue.emplace_back(id, arg);
    }
    // exchange returns the old value, so only one thread logs this even if several arrive
    // together. Once the engine's thread is known, the flag is no longer touched.
    if (h.engineThread.load() == std::thread::id() && !h.warnedEarly.exchange(true)) {
        qe::logInfo("host: callback %s came before the engine's thread was known; it waits for it",
                    std::string(get(id).name).c_str());
    }
}

void HostCallbacks::attachToEngineThread() {
    Handoff& h = handoff();
    // Stored before the queue is drained, so a callback that leads back to fromHost on this thread
    // runs directly instead of being queued.
    h.engineThread.store(std::this_thread::get_id());
    // The scheduler ignores a second registration of the same target.
    qe::Director::getInstance().getScheduler().scheduleUpdate([](float) { deliverQueued(); }, &h,
                                                              qe::Scheduler::kSystemPriority + 1, false);
    // Runs what arrived before attaching without waiting for the next frame.
    deliverQueued();
}

bool HostCallbacks::isEngineThread() { return handoff().engineThread.load() == std::this_thread::get_id(); }

// Must be called on the engine's thread, as the callbacks run right here.
std::size_t HostCallbacks::deliverQueued() {
    Handoff& h = handoff();
    std::vector<std::pair<HostCallbackId, int>> pending;
    {
        std::lock_guard lock(h.mutex);
        // The swap empties the shared queue in one short step, so host threads are not held up
        // while callbacks run. With three queued and a fourth added by another thread meanwhile,
        // this call returns 3 and the fourth waits for the next one.
        pending.swap(h.queue);
    }
    // Run outside the lock: a callback may lead to host calls that call back again.
    for (const auto& [id, arg] : pending) run(id, arg);
    return pending.size();
}

// The count holds only for the moment of the lock; another thread may add to the queue straight
// after.
std::size_t HostCallbacks::queuedCount() {
    Handoff& h = handoff();
    std::lock_guard lock(h.mutex);
    return h.queue.size();
}
