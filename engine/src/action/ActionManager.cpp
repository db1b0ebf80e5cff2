#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace qe {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action) return;
    if (!target) {
        logWarning("runAction: no node to run the action on");
        return;
    }
    if (action->getTarget()) {
        logWarning("runAction: the action is already running on a %s; not started again",
                   action->getTarget()->className());
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        order_.push_back(std::make_unique<Entry>());
        entry = order_.back().get();
        entry->target = target;
        entry->paused = paused;
        byTarget_[target] = entry;
    }
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Entry& entry, std::size_t index) {
    // The slot is emptied first, so that whatever stop() sets off finds the list consistent.
    RefPtr<Action> keep = std::move(entry.actions[index]);
    entry.actions[index] = nullptr;
    needsTidy_ = true;
    if (keep) keep->stop();
}

void ActionManager::removeAllActions() {
    // Stopping may run code that adds actions again; go on until nothing is left (with a bound,
    // against an action that restarts itself when stopped).
    for (int round = 0; round < 16 && !byTarget_.empty(); ++round) {
        std::vector<RefPtr<Action>> stopped;
        for (auto& [target, entry] : byTarget_) {
            for (auto& action : entry->actions)
                if (action) stopped.push_back(std::move(action));
            entry->actions.clear();
            entry->removed = true;
        }
        byTarget_.clear();
        needsTidy_ = true;
        for (auto& action : stopped) action->stop();
    }
    if (!updating_) tidy();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    byTarget_.erase(target);
    entry->removed = true;
    needsTidy_ = true;
    std::vector<RefPtr<Action>> stopped;
    stopped.swap(entry->actions);
    for (auto& action : stopped)
        if (action) action->stop();
    if (!updating_) tidy();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = find(action->getOriginalTarget());
    if (!entry) return;
    auto& list = entry->actions;
    auto it = std::find(list.begin(), list.end(), action);
    if (it == list.end()) return;
    removeAt(*entry, static_cast<std::size_t>(it - list.begin()));
    if (!updating_) tidy();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    auto& list = entry->actions;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& a) { return a && a->getTag() == tag; });
    if (it == list.end()) return;
    removeAt(*entry, static_cast<std::size_t>(it - list.begin()));
    if (!updating_) tidy();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // By index: a stop may add actions to this target, which appends to the list.
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            removeAt(*entry, i);
            if (find(target) != entry) break;  // the stop removed the whole target
        }
    }
    if (!updating_) tidy();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return nullptr;
    for (const auto& a : entry->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](const auto& a) { return a.get() != nullptr; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& [target, entry] : byTarget_) n += getNumberOfRunningActionsInTarget(target);
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::tidy() {
    if (!needsTidy_) return;
    needsTidy_ = false;
    std::vector<std::unique_ptr<Entry>> dead;
    for (auto& entry : order_) {
        if (!entry->removed) {
            std::erase_if(entry->actions, [](const auto& a) { return !a; });
            if (entry->actions.empty()) {
                entry->removed = true;
                auto it = byTarget_.find(entry->target.get());
                if (it != byTarget_.end() && it->second == entry.get()) byTarget_.erase(it);
            }
        }
        if (entry->removed) dead.push_back(std::move(entry));
    }
    std::erase_if(order_, [](const auto& entry) { return !entry; });
    // A node that only its actions kept alive dies with the frame's deferred releases, never in
    // here: it may be the one whose code called us.
    for (auto& entry : dead) {
        if (Node* node = entry->target.get()) {
            node->retain();
            node->autorelease();
        }
    }
    // `dead` goes now, with the structures already consistent for any destructor that calls back.
}

void ActionManager::update(float dt) {
    tidy();
    updating_ = true;
    // Entries and actions added during the pass lie beyond these counts: they wait for the next
    // frame. Removed ones leave marks (see removeAt) until tidy() runs after the pass.
    const std::size_t targetCount = order_.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        Entry* entry = order_[i].get();
        if (entry->removed || entry->paused) continue;
        const std::size_t actionCount = entry->actions.size();
        for (std::size_t j = 0; j < actionCount && j < entry->actions.size(); ++j) {
            RefPtr<Action> action = entry->actions[j];
            if (!action) continue;
            action->step(dt);
            if (entry->removed) break;
            // Done before paused: a call-back that pauses its own node must not leave its finished
            // action to be stepped again on resume.
            if (action->isDone() && entry->actions[j] == action) removeAt(*entry, j);
            if (entry->paused) break;
        }
    }
    updating_ = false;
    tidy();
}

}  // namespace qe
