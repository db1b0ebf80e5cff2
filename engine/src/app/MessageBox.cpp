/*
 * Hands message boxes to an installed presenter, or writes them to the log when there is none.
 */
#include "engine/app/MessageBox.h"

#include <utility>

#include "engine/core/Log.h"

namespace qe {
namespace {

MessageBoxPresenter& presenter() {
    static MessageBoxPresenter installed;
    return installed;
}

}  // namespace

void showMessageBox(std::string_view title, std::string_view text) {
    MessageBoxText box{std::string(title), std::string(text)};
    if (presenter()) {
        presenter()(box);
        return;
    }
    logInfo("message box: [%s] %s", box.title.c_str(), box.text.c_str());
}

// Returns the previous presenter so that the caller can restore it; an empty one brings back
// logging.
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter next) {
    return std::exchange(presenter(), std::move(next));
}

}  // namespace qe
