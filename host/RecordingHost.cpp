/*
 * Logs calls made into the host as plain values and can print each one as a JSON object. The void
 * overrides copy their arguments into a HostCall, append it through record, then forward to the
 * inner bridge if there is one. The yes/no questions go through ask instead, because their entry
 * also holds the answer. The log grows until takeCalls or clear empties it, and nothing here locks
 * it, so calls must not overlap across threads.
 */
#include "host/RecordingHost.h"

#include <cstdio>
#include <utility>

#include "host/Utf16.h"

namespace {

// The text is sanitized first, so even ill-formed input gives valid UTF-8 in the JSON. The loop
// then works byte by byte: the characters that need escaping are all ASCII, and bytes of longer
// sequences pass through unchanged.
void appendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char c : utf16::sanitizeUtf8(text)) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: without it, bytes from 0x80 up would be
                // negative, count as below 0x20 and be escaped, breaking multi-byte characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

// Makes an owned copy, since a logged call outlives the caller's view. The conversion must be
// explicit, as a string_view does not turn into a HostValue by itself. The overrides name their
// parameter t so that it does not hide this function.
std::string text(std::string_view view) { return std::string(view); }

}  // namespace

std::string HostCall::toJson() const {
    const HostMethod& m = describe();
    std::string out = "{\"class\":";
    appendJsonString(out, m.classPath);
    out += ",\"method\":";
    appendJsonString(out, m.name);
    out += ",\"signature\":";
    appendJsonString(out, m.signature);
    out += ",\"args\":[";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out.push_back(',');
        if (const bool* b = std::get_if<bool>(&args[i])) {
            out += *b ? "true" : "false";
        } else if (const int* n = std::get_if<int>(&args[i])) {
            out += std::to_string(*n);
        } else {
            // Strings are what remains after bool and int. A further alternative in HostValue
            // would need its own branch, or std::get would throw here.
            appendJsonString(out, std::get<std::string>(args[i]));
        }
    }
    out.push_back(']');
    // Tests whether an answer exists, not its value, so an answer of false is still written as
    // "result":false.
    if (result) {
        out += ",\"result\":";
        out += *result ? "true" : "false";
    }
    out.push_back('}');
    return out;
}

// The exchange moves the log out and leaves an empty one behind without copying the entries.
std::vector<HostCall> RecordingHost::takeCalls() { return std::exchange(calls_, {}); }

std::vector<HostCall> RecordingHost::callsOf(HostMethodId method) const {
    std::vector<HostCall> out;
    for (const HostCall& call : calls_)
        if (call.method == method) out.push_back(call);
    return out;
}

// The value is kept even when an inner bridge exists, but ask does not use it then.
// HostMethodId::Count is not a valid index here.
void RecordingHost::setAnswer(HostMethodId method, bool answer) { answers_[static_cast<std::size_t>(method)] = answer; }

void RecordingHost::record(HostMethodId method, std::vector<HostValue> args, std::optional<bool> result) {
    calls_.push_back(HostCall{method, std::move(args), result});
}

bool RecordingHost::ask(HostMethodId method, bool (HostBridge::*question)()) {
    // The member pointer refers to a virtual method, so the call reaches the inner bridge's own
    // override. Asking comes before recording because the answer is part of the entry; calls made
    // back into this recorder while the inner bridge answers are therefore logged ahead of the
    // question.
    const bool answer = inner_ ? ((*inner_).*question)() : answers_[static_cast<std::size_t>(method)];
    record(method, {}, answer);
    return answer;
}

// Each call is recorded before it is passed on, so that calls the inner bridge causes in turn
// (callbacks that lead to more host calls) come after it in the record.

void RecordingHost::onFacebook(std::string_view t, bool withImage) {
    record(HostMethodId::OnFacebook, {text(t), withImage});
    if (inner_) inner_->onFacebook(t, withImage);
}

void RecordingHost::onTwitter(std::string_view t, bool withImage) {
    record(HostMethodId::OnTwitter, {text(t), withImage});
    if (inner_) inner_->onTwitter(t, withImage);
}

void RecordingHost::onMail(std::string_view t, bool withImage) {
    record(HostMethodId::OnMail, {text(t), withImage});
    if (inner_) inner_->onMail(t, withImage);
}

void RecordingHost::onFeedback() {
    record(HostMethodId::OnFeedback, {});
    if (inner_) inner_->onFeedback();
}

void RecordingHost::onRate() {
    record(HostMethodId::OnRate, {});
    if (inner_) inner_->onRate();
}

void RecordingHost::onBackPressed() {
    record(HostMethodId::OnBackPressed, {});
    if (inner_) inner_->onBackPressed();
}

void RecordingHost::startRecord() {
    record(HostMethodId::StartRecord, {});
    if (inner_) inner_->startRecord();
}

void RecordingHost::stopRecord() {
    record(HostMethodId::StopRecord, {});
    if (inner_) inner_->stopRecord();
}

void RecordingHost::showVideoAds() {
    record(HostMethodId::ShowVideoAds, {});
    if (inner_) inner_->showVideoAds();
}

bool RecordingHost::isVietnameseOnDevice() {
    return ask(HostMethodId::IsVietnameseOnDevice, &HostBridge::isVietnameseOnDevice);
}

bool RecordingHost::isLollipopAndAbove() {
    return ask(HostMethodId::IsLollipopAndAbove, &HostBridge::isLollipopAndAbove);
}

void RecordingHost::showVideoOverlay() {
    record(HostMethodId::ShowVideoOverlay, {});
    if (inner_) inner_->showVideoOverlay();
}

void RecordingHost::trackEvent(std::string_view category, std::string_view action, std::string_view label) {
    record(HostMethodId::TrackEvent, {text(category), text(action), text(label)});
    if (inner_) inner_->trackEvent(category, action, label);
}

bool RecordingHost::isSignedIn() { return ask(HostMethodId::IsSignedIn, &HostBridge::isSignedIn); }

void RecordingHost::showLeaderboard(std::string_view leaderboardId) {
    record(HostMethodId::ShowLeaderboard, {text(leaderboardId)});
    if (inner_) inner_->showLeaderboard(leaderboardId);
}

void RecordingHost::reportScore(std::string_view leaderboardId, int score) {
    record(HostMethodId::ReportScore, {text(leaderboardId), score});
    if (inner_) inner_->reportScore(leaderboardId, score);
}

void RecordingHost::pushLocalNotification(std::string_view t, int year, int month, int day, int hour, int minute,
                                          int second, int repeatMs, int id) {
    // The order follows the Java signature: the text, then eight ints from year to id.
    record(HostMethodId::PushLocalNotification, {text(t), year, month, day, hour, minute, second, repeatMs, id});
    if (inner_) inner_->pushLocalNotification(t, year, month, day, hour, minute, second, repeatMs, id);
}

void RecordingHost::unPushLocalNotification(int id) {
    // The braces build a list with one argument, the id, not a vector of id elements.
    record(HostMethodId::UnPushLocalNotification, {id});
    if (inner_) inner_->unPushLocalNotification(id);
}
