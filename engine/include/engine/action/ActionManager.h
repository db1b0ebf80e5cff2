#pragma once

// Runs actions. Each target's actions are stepped in the order they were added, targets in the
// order they first got an action; a finished action is stopped and released in the step that
// finished it.
//
// Anything may happen inside a step (a call-back stopping actions, removing its node, running new
// actions): the manager holds every action and target it steps, marks what is removed meanwhile
// instead of erasing it, and tidies up at the end of the pass. An action added during a pass is
// first stepped in the next frame, wherever in the frame it was started.
//
// An action run on a target that is already running it, or that runs as a part of another action,
// is refused with one log line.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace qe {

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Retains both; the target is kept alive while it has actions. `paused` applies when the
    // target has no actions yet (else the target keeps its current state).
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Entry {
        RefPtr<Node> target;
        // Removed actions leave a null slot while a pass runs, so that indices stay valid.
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
        bool removed = false;  // every action gone while a pass ran; erased after it
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    // Takes one action out of its entry (a null slot during a pass) and stops it.
    void removeAt(Entry& entry, std::size_t index);
    void tidy();

    // Entries in the order their targets first got an action, so a frame is deterministic.
    std::vector<std::unique_ptr<Entry>> order_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    bool updating_ = false;
    bool needsTidy_ = false;
};

}  // namespace qe
