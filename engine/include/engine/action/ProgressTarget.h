#pragma once

// What the progress actions drive: anything that shows a percentage (a progress timer, a loading
// bar). A node class implements it beside Node; the actions find it on their target by cast.

namespace qe {

class ProgressTarget {
public:
    // 0 to 100.
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;

protected:
    ProgressTarget() = default;
    ProgressTarget(const ProgressTarget&) = default;
    ProgressTarget& operator=(const ProgressTarget&) = default;
    virtual ~ProgressTarget() = default;
};

}  // namespace qe
