#pragma once

// The sharing dialog ("ShareVC.csb"), opened from the events dialog's share button: one button a
// channel (tag 10 + channel: 11 Facebook, 12 Twitter, 13 mail), each handed to ShareManagerHelper.
// While it is open after a share, coming back from the host's share screen does not refresh the
// room (KyLib::isCancelRefreshRoom, KyLib::isCancelPush).

#include <string_view>

#include "dialogs/DialogVC.h"

class ShareVC : public DialogVC {
public:
    static constexpr std::string_view kLayoutFile = "ShareVC.csb";
    static constexpr int kZOrder = 42;
    static constexpr int kShareTagBase = 10;

    static ShareVC* create();
    const char* className() const override { return "ShareVC"; }

    void onShare(qe::Ref* sender);
    void goClose(qe::Ref* sender);

    ShareVC();

protected:
    void lookUpNodes() override;
    qe::ui::Widget::ClickCallback handlerFor(std::string_view name) override;

private:
    qe::Node* bg_ = nullptr;
};
