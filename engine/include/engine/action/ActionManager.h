#pragma once

// Runs actions. Each target's actions are stepped in the order they were added; a finished action
// is stopped and released in the step that finished it. Removing actions (or the target) from
// inside an action's own callback is safe: the manager holds every action it steps.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace qe {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Retains both; the target is kept alive while it has actions.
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

    void update(float dt);

private:
    struct Entry {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;

    // Targets in the order they first got an action, so a frame is deterministic.
    std::vector<Node*> order_;
    std::unordered_map<const Node*, Entry> entries_;
};

}  // namespace qe
