#pragma once

// What a screen that asks a question with an Alert hears back: which of the alert's two buttons
// the player pressed. Called when the alert's dismissal has played to its end, before the alert is
// removed, so the delegate may still read the alert's tag.

namespace qe {
class Ref;
}

class AlertDelegate {
public:
    virtual ~AlertDelegate() = default;

    // "Button_1" (handler "onOK").
    virtual void onAlertOK(qe::Ref* alert) { (void)alert; }
    // "Button_1_0" (handler "onCancel"), also the one button of a one-button alert.
    virtual void onAlertCancel(qe::Ref* alert) { (void)alert; }
};
