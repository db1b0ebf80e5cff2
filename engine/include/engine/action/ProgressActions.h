#pragma once

// Interval actions on a percentage shown by the target (see ProgressTarget.h). On a target that
// shows none they do nothing and log one line.

#include "engine/action/Action.h"
#include "engine/action/ProgressTarget.h"

namespace qe {

// From the target's current percentage to `percentage` (0 to 100).
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

    ProgressTo(float duration, float percentage);

private:
    float to_ = 100.0f;
    float from_ = 0.0f;
    ProgressTarget* progress_ = nullptr;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    ProgressFromTo(float duration, float fromPercentage, float toPercentage);

private:
    float from_ = 0.0f;
    float to_ = 100.0f;
    ProgressTarget* progress_ = nullptr;
};

}  // namespace qe
