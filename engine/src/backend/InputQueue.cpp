/*
 * Hands queued touch, key and text input to a client in the order it was queued, one client call
 * for each entry.
 */
#include "engine/backend/InputQueue.h"

namespace qe {

void InputQueue::deliver(BackendClient& client) {
    std::deque<Input> batch;
    // The queue is emptied before any callback runs. Input that a callback adds to input_
    // therefore cannot disturb the loop and waits for the next call: with three entries queued and
    // one added meanwhile, three are delivered now and one later.
    batch.swap(input_);
    for (const Input& in : batch) {
        switch (in.kind) {
            case Kind::TouchDown:
                client.touchBegan(in.id, in.point);
                break;
            case Kind::TouchMove:
                client.touchMoved(in.id, in.point);
                break;
            case Kind::TouchUp:
                client.touchEnded(in.id, in.point);
                break;
            case Kind::TouchCancel:
                client.touchCancelled(in.id, in.point);
                break;
            case Kind::KeyPress:
                client.keyPressed(in.key);
                break;
            case Kind::KeyRelease:
                client.keyReleased(in.key);
                break;
            case Kind::Text:
                client.insertText(in.text);
                break;
            case Kind::DeleteBackward:
                client.deleteBackward();
                break;
            case Kind::TypedText:
                client.typeText(in.text);
                break;
            case Kind::TypedDelete:
                client.typeDelete();
                break;
        }
    }
}

}  // namespace qe
