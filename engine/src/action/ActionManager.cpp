#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace qe {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = entries_.find(target);
    return it == entries_.end() ? nullptr : &it->second;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = entries_.find(target);
    return it == entries_.end() ? nullptr : &it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto [it, inserted] = entries_.try_emplace(target);
    Entry& entry = it->second;
    if (inserted) {
        entry.target = target;
        entry.paused = paused;
        order_.push_back(target);
    }
    entry.actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    // Stopping may run user code that adds actions elsewhere; loop until nothing is left.
    while (!entries_.empty()) {
        auto it = entries_.begin();
        Entry entry = std::move(it->second);
        entries_.erase(it);
        std::erase(order_, entry.target.get());
        for (auto& a : entry.actions) a->stop();
    }
    order_.clear();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end()) return;
    Entry entry = std::move(it->second);
    entries_.erase(it);
    std::erase(order_, target);
    for (auto& a : entry.actions) a->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = find(action->getOriginalTarget());
    if (!entry) return;
    auto& list = entry->actions;
    auto it = std::find(list.begin(), list.end(), action);
    if (it == list.end()) return;
    RefPtr<Action> keep = *it;
    list.erase(it);
    keep->stop();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    auto& list = entry->actions;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& a) { return a->getTag() == tag; });
    if (it == list.end()) return;
    RefPtr<Action> keep = *it;
    list.erase(it);
    keep->stop();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    std::vector<RefPtr<Action>> removed;
    std::erase_if(entry->actions, [&](const auto& a) {
        if (a->getTag() != tag) return false;
        removed.push_back(a);
        return true;
    });
    for (auto& a : removed) a->stop();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return nullptr;
    for (const auto& a : entry->actions)
        if (a->getTag() == tag) return a.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    return entry ? entry->actions.size() : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& [t, e] : entries_) n += e.actions.size();
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    // Copies: steps may add or remove actions and targets. Every stepped action is held by `keep`
    // for the length of its step.
    std::vector<Node*> targets = order_;
    for (Node* target : targets) {
        Entry* entry = find(target);
        if (!entry || entry->paused) continue;
        RefPtr<Node> holdTarget = entry->target;
        std::vector<RefPtr<Action>> pass = entry->actions;
        for (auto& action : pass) {
            entry = find(target);
            if (!entry || entry->paused) break;
            auto& list = entry->actions;
            if (std::find(list.begin(), list.end(), action) == list.end()) continue;  // removed meanwhile
            action->step(dt);
            if (action->isDone()) {
                entry = find(target);
                if (!entry) break;
                auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
                if (it != entry->actions.end()) {
                    entry->actions.erase(it);
                    action->stop();
                }
            }
        }
        entry = find(target);
        if (entry && entry->actions.empty()) {
            entries_.erase(target);
            std::erase(order_, target);
        }
    }
}

}  // namespace qe
