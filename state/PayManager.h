#pragma once

// The coin wallet over "kSoXu". It never refuses a change: spending more than is held leaves 0, so
// every screen that sells compares the price with getXu() first and shows its own message.

class PayManager {
public:
    static PayManager* getInstance();

    // The coins held; a stored negative count (a damaged save) reads as 0.
    int getXu();
    // Adds `n` coins (negative to spend) in one flushed write. The balance stays within 0 and
    // INT_MAX: a large reward on a large balance stops at INT_MAX instead of wrapping.
    void congXu(int n);

private:
    PayManager() = default;
};
