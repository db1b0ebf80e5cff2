#include "engine/backend/InputQueue.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/ImeDispatcher.h"
#include "engine/scene/Director.h"

namespace qe {

void InputQueue::deliver() {
    std::deque<Input> batch;
    batch.swap(input_);
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    for (const Input& in : batch) {
        switch (in.kind) {
            case Kind::TouchDown:
                events.touchBegan(in.id, in.point);
                break;
            case Kind::TouchMove:
                events.touchMoved(in.id, in.point);
                break;
            case Kind::TouchUp:
                events.touchEnded(in.id, in.point);
                break;
            case Kind::TouchCancel:
                events.touchCancelled(in.id, in.point);
                break;
            case Kind::KeyPress:
                events.keyPressed(in.key);
                break;
            case Kind::KeyRelease:
                events.keyReleased(in.key);
                break;
            case Kind::Text:
                ImeDispatcher::shared().insertText(in.text);
                break;
            case Kind::DeleteBackward:
                ImeDispatcher::shared().deleteBackward();
                break;
        }
    }
}

}  // namespace qe
