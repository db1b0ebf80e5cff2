#pragma once

// The player's input as a backend holds it between frames: touches, keys and typed text in the
// order they came, handed to the application (BackendClient) when the next frame starts. QueuedInputBackend is a
// backend whose input goes into such a queue; the backend delivers it at the start of each frame.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/backend/Backend.h"
#include "engine/core/Types.h"
#include "engine/event/Event.h"

namespace qe {

class InputQueue {
public:
    void touchDown(int id, Vec2 point) { push(Kind::TouchDown, id, point); }
    void touchMove(int id, Vec2 point) { push(Kind::TouchMove, id, point); }
    void touchUp(int id, Vec2 point) { push(Kind::TouchUp, id, point); }
    void touchCancel(int id, Vec2 point) { push(Kind::TouchCancel, id, point); }
    void keyPress(KeyCode code) { push(Kind::KeyPress, 0, {}, code); }
    void keyRelease(KeyCode code) { push(Kind::KeyRelease, 0, {}, code); }
    void insertText(std::string_view utf8) { push(Kind::Text, 0, {}, KeyCode::None, utf8); }
    void deleteBackward() { push(Kind::DeleteBackward); }
    // From a computer's keyboard (BackendClient::typeText, typeDelete).
    void typeText(std::string_view utf8) { push(Kind::TypedText, 0, {}, KeyCode::None, utf8); }
    void typeDelete() { push(Kind::TypedDelete); }

    // Input waiting for the next delivery.
    std::size_t size() const { return input_.size(); }

    // Hands over everything queued so far, in order. Input queued by a handler during the delivery
    // waits for the next one.
    void deliver(BackendClient& client);

private:
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyPress,
        KeyRelease,
        Text,
        DeleteBackward,
        TypedText,
        TypedDelete
    };
    struct Input {
        Kind kind;
        int id = 0;
        Vec2 point;
        KeyCode key = KeyCode::None;
        std::string text;
    };
    void push(Kind kind, int id = 0, Vec2 point = {}, KeyCode key = KeyCode::None, std::string_view text = {}) {
        input_.push_back(Input{kind, id, point, key, std::string(text)});
    }

    std::deque<Input> input_;
};

class QueuedInputBackend : public Backend {
public:
    void touchDown(int id, Vec2 point) override { input_.touchDown(id, point); }
    void touchMove(int id, Vec2 point) override { input_.touchMove(id, point); }
    void touchUp(int id, Vec2 point) override { input_.touchUp(id, point); }
    void touchCancel(int id, Vec2 point) override { input_.touchCancel(id, point); }
    void keyPress(KeyCode code) override { input_.keyPress(code); }
    void keyRelease(KeyCode code) override { input_.keyRelease(code); }
    void insertText(std::string_view utf8) override { input_.insertText(utf8); }
    void deleteBackward() override { input_.deleteBackward(); }

protected:
    // The application given to launch, else BackendClient::current().
    BackendClient& client() const { return client_ ? *client_ : BackendClient::current(); }

    InputQueue input_;
    BackendClient* client_ = nullptr;
};

}  // namespace qe
