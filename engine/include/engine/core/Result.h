#pragma once

// The outcome of reading a file: the value it holds, or why it could not be read (which file,
// where in it, what is wrong there). Every file parser of the engine returns one, so a caller
// checks and logs a broken file the same way whatever its format:
//
//     qe::Result<qe::PlistValue> parsed = qe::parsePlist(text, "object/bodies.plist");
//     if (!parsed) {
//         qe::logError("... is malformed (%s)", parsed.error().describe().c_str());
//         return false;
//     }
//     const qe::PlistValue& root = *parsed;
//
// A failure is plain data, never an exception; reading the value of a failure (or the error of a
// success) is a programming error and asserts.

#include <cassert>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace qe {

struct ParseError {
    // The file as the caller named it ("csb/Room1.csb"); empty for text that came from memory.
    std::string file;
    // Where in the file: a line and column ("line 3, column 14"), a byte offset ("offset 120") or
    // a path through the content ("root/panel", "body \"pig\".fixtures[0]"). Empty when the whole
    // file is at fault ("no <plist> element").
    std::string position;
    // What is wrong there, in words.
    std::string message;

    // "position: message" (or the message alone), for log lines that already name the file.
    std::string describe() const { return position.empty() ? message : position + ": " + message; }
    // "file: position: message", the whole story for a test's failure output or a log line of
    // its own.
    std::string text() const { return file.empty() ? describe() : file + ": " + describe(); }
};

template <typename T>
class [[nodiscard]] Result {
public:
    // Implicit both ways, so a parser can `return value;` and `return ParseError{...};`.
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(ParseError error) : state_(std::in_place_index<1>, std::move(error)) {}

    static Result failure(std::string position, std::string message) {
        return ParseError{{}, std::move(position), std::move(message)};
    }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return *std::get_if<0>(&state_);
    }
    const T& value() const& {
        assert(ok());
        return *std::get_if<0>(&state_);
    }
    T&& value() && {
        assert(ok());
        return std::move(*std::get_if<0>(&state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The value, or `fallback` for a failure.
    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

    const ParseError& error() const {
        assert(!ok());
        return *std::get_if<1>(&state_);
    }

    // Names the file in a failure that does not name one yet (parsers that read text from memory
    // leave that to the caller who knows where the text came from).
    Result inFile(std::string_view file) && {
        if (auto* e = std::get_if<1>(&state_); e && e->file.empty()) e->file = std::string(file);
        return std::move(*this);
    }

private:
    std::variant<T, ParseError> state_;
};

}  // namespace qe
