#pragma once

// A system message box, as a native game shows one: a title, a text and an OK button, drawn by
// the platform over the game (a phone's system alert, a desktop dialog), not by a scene. The
// backend in use shows it: the SDL backend as a desktop dialog between frames, the headless
// backend by recording it (HeadlessBackend::takeMessageBoxes) for tests and the simulator's dumps.
// With no backend to show it, it is logged.

#include <functional>
#include <string>
#include <string_view>

namespace qe {

struct MessageBoxText {
    std::string title;
    std::string text;
    bool operator==(const MessageBoxText&) const = default;
};

void showMessageBox(std::string_view title, std::string_view text);

// What shows the message boxes (a backend installs it); returns the one in place before. An empty
// function logs them.
using MessageBoxPresenter = std::function<void(const MessageBoxText&)>;
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter);

}  // namespace qe
