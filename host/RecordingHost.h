#pragma once

// A bridge that keeps every call made into the host, in order, with its arguments; for tests and
// the simulator's "dump host". It passes each call on to an inner bridge when it has one (the
// desktop bridge, say), which then also gives the answers; without one it does nothing else and
// answers each question from a table (false until set).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/HostBridge.h"

using HostValue = std::variant<bool, int, std::string>;

struct HostCall {
    HostMethodId method;
    std::vector<HostValue> args;
    // The answer the game got, for the methods that return one.
    std::optional<bool> result = std::nullopt;

    const HostMethod& describe() const { return hostMethod(method); }
    // One line: {"class":"com/tolvana/quillo/TolUtils","method":"onFacebook",
    // "signature":"(Ljava/lang/String;Z)V","args":["...",false]} and "result" for the questions.
    std::string toJson() const;
    bool operator==(const HostCall&) const = default;
};

class RecordingHost : public HostBridge {
public:
    explicit RecordingHost(std::shared_ptr<HostBridge> inner = nullptr) : inner_(std::move(inner)) {}

    // Every call since the creation or the last take/clear.
    const std::vector<HostCall>& calls() const { return calls_; }
    // Hands over the calls recorded so far and starts a new record.
    std::vector<HostCall> takeCalls();
    void clear() { calls_.clear(); }
    // The calls of one method, in order.
    std::vector<HostCall> callsOf(HostMethodId method) const;

    // What a question answers when there is no inner bridge.
    void setAnswer(HostMethodId method, bool answer);
    bool answer(HostMethodId method) const { return answers_[static_cast<std::size_t>(method)]; }
    const std::shared_ptr<HostBridge>& inner() const { return inner_; }

    void onFacebook(std::string_view text, bool withImage) override;
    void onTwitter(std::string_view text, bool withImage) override;
    void onMail(std::string_view text, bool withImage) override;
    void onFeedback() override;
    void onRate() override;
    void onBackPressed() override;
    void startRecord() override;
    void stopRecord() override;
    void showVideoAds() override;
    bool isVietnameseOnDevice() override;
    bool isLollipopAndAbove() override;
    void showVideoOverlay() override;
    void trackEvent(std::string_view category, std::string_view action, std::string_view label) override;
    bool isSignedIn() override;
    void showLeaderboard(std::string_view leaderboardId) override;
    void reportScore(std::string_view leaderboardId, int score) override;
    void pushLocalNotification(std::string_view text, int year, int month, int day, int hour, int minute, int second,
                               int repeatMs, int id) override;
    void unPushLocalNotification(int id) override;

private:
    void record(HostMethodId method, std::vector<HostValue> args, std::optional<bool> result = std::nullopt);
    // Records the question and gives the inner bridge's answer, or the table's.
    bool ask(HostMethodId method, bool (HostBridge::*question)());

    std::shared_ptr<HostBridge> inner_;
    std::vector<HostCall> calls_;
    std::array<bool, kHostMethods.size()> answers_{};
};
