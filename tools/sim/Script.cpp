/*
 * Turns the text of a simulator script into a list of commands, or reports one error with its line
 * number. parseScript cuts the text into lines and hands each to parseLine, which splits it into
 * words, picks the command by the first word, checks how many words there are before reading them,
 * and fills the fields of one Command. The helpers report trouble as an optional message, empty on
 * success, so checks can be chained and the first failure wins. Nothing is executed here.
 */
#include "tools/sim/Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "tools/sim/Utf8.h"

namespace quillo::sim {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A line split into words. A word in double quotes may hold blanks and `#`, with \" \\ \n \t
// escapes. `rest[i]` is the raw text from word i to the end of the line, comment removed.
struct Words {
    // The three vectors grow together, so index i means the same word in each. The views in `rest`
    // point into the line given to split and must not outlive it.
    std::vector<std::string> words;
    std::vector<bool> quoted;
    std::vector<std::string_view> rest;
};

std::string quote(std::string_view s) { return quoteInput(s); }

// Splits `line`; returns an error message for an unterminated quote or a bad escape.
std::optional<std::string> split(std::string_view line, Words& out) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    std::size_t end = n;  // the end of the text before any comment
    while (i < n) {
        while (i < n && isBlank(line[i])) ++i;
        if (i >= n) break;
        // After `press`, "#" and a number is the tag the command looks for, not a comment.
        auto isDigit = [&](std::size_t k) { return k < n && line[k] >= '0' && line[k] <= '9'; };
        // Only the word right after an unquoted `press` gets this exception: `press #12` and
        // `press #-3` name a tag, while in `press #abc` and `press ok #5` the # starts a comment.
        const bool pressTag = out.words.size() == 1 && out.words[0] == "press" && !out.quoted[0] &&
                              (isDigit(i + 1) || (i + 1 < n && line[i + 1] == '-' && isDigit(i + 2)));
        if (line[i] == '#' && !pressTag) {
            end = i;
            break;
        }
        // Taken before the opening quote is skipped, so `rest` keeps quotes and escapes as they
        // were typed.
        std::size_t start = i;
        std::string word;
        bool quoted = false;
        if (line[i] == '"') {
            quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character leaves `closed` false, so the line is
                    // reported as an unterminated quote.
                    if (i >= n) break;
                    char e = line[i++];
                    switch (e) {
                        case '"':
                            word += '"';
                            break;
                        case '\\':
                            word += '\\';
                            break;
                        case 'n':
                            word += '\n';
                            break;
                        case 't':
                            word += '\t';
                            break;
                        default:
                            return "unknown escape \\" + std::string(1, e) + " in a quoted word";
                    }
                    continue;
                }
                word += c;
            }
            if (!closed) return std::string("unterminated quoted word");
            // Without this, "a"b would be split into two words although no blank divides them.
            if (i < n && !isBlank(line[i])) return std::string("a quoted word must be followed by a blank");
        } else {
            // A `#` inside a word belongs to the word; only one after a blank starts a comment.
            while (i < n && !isBlank(line[i])) word += line[i++];
        }
        out.words.push_back(std::move(word));
        out.quoted.push_back(quoted);
        out.rest.push_back(line.substr(start));
    }
    // Cut the comment off the raw rests and trim their trailing blanks.
    for (auto& r : out.rest) {
        // Each rest is a view into `line`, so the pointer difference is its offset. In `type a b #
        // c` the comment starts at 9 and the rest of word 1 at 5, so four characters stay, "a b ",
        // and trimming leaves "a b".
        std::size_t offset = static_cast<std::size_t>(r.data() - line.data());
        std::size_t len = end > offset ? end - offset : 0;
        r = r.substr(0, std::min(len, r.size()));
        while (!r.empty() && isBlank(r.back())) r.remove_suffix(1);
    }
    return std::nullopt;
}

std::optional<std::string> parseNumber(std::string_view what, std::string_view word, double& value) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // from_chars reads 1e3 and -2.5 but also inf and nan, which the finite check refuses; a word
    // with anything left after the number, like 5s, is refused too.
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return std::string(what) + ": " + quote(word) + " is not a number";
    return std::nullopt;
}

std::optional<std::string> parseSeconds(std::string_view what, std::string_view word, double max, double& value) {
    if (auto error = parseNumber(what, word, value)) return error;
    // Both ends of the range are allowed. `value` is already written when this check fails, so
    // callers must look at the returned message first.
    if (value < 0.0 || value > max) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", max);
        return std::string(what) + ": SECONDS must be from 0 to " + buffer;
    }
    return std::nullopt;
}

// Sleep may also set the clock back (the player changed the device's time): a century either way.
std::optional<std::string> parseSignedSeconds(std::string_view what, std::string_view word, double max, double& value) {
    if (auto error = parseNumber(what, word, value)) return error;
    if (value < -max || value > max) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", max);
        return std::string(what) + ": SECONDS must be from -" + buffer + " to " + buffer;
    }
    return std::nullopt;
}

std::optional<std::string> parsePoint(std::string_view what, std::string_view x, std::string_view y, qe::Vec2& p) {
    double vx = 0, vy = 0;
    if (auto error = parseNumber(what, x, vx)) return error;
    if (auto error = parseNumber(what, y, vy)) return error;
    // The limit is checked on the doubles, before they are narrowed to float; a point exactly on
    // the limit passes.
    if (std::abs(vx) > kMaxCoordinate || std::abs(vy) > kMaxCoordinate)
        return std::string(what) + ": the point is far off the screen";
    p = {static_cast<float>(vx), static_cast<float>(vy)};
    return std::nullopt;
}

// ASCII only, with a digit allowed anywhere but first: on_2 passes, 2on does not.
bool isIdentifier(std::string_view s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        if (!(letter || (digit && i > 0))) return false;
    }
    return true;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The shape of each command: how many words follow its name.
std::optional<std::string> expectArgs(std::string_view name, const Words& w, std::size_t first, std::size_t count,
                                      std::string_view usage) {
    // The subtraction is unsigned, so `first` must not exceed the word count; callers that pass 2
    // check for a second word beforehand. For `tap 1 2 3`, `first` is 1 and `count` 2, so three
    // words are there and words[3], "3", is the one named.
    std::size_t have = w.words.size() - first;
    if (have < count) return std::string(name) + " needs " + std::string(usage);
    if (have > count)
        return std::string(name) + ": unexpected " + quote(w.words[first + count]) +
               (usage.empty() ? " (it takes nothing)"
                              : " (usage: " + std::string(name) + " " + std::string(usage) + ")");
    return std::nullopt;
}

}  // namespace

// Two-word commands give both words, as a script writes them. The switch has no default, so a new
// kind needs its own case here or it is shown as "?".
std::string_view commandName(CommandKind kind) {
    switch (kind) {
        case CommandKind::Launch:
            return "launch";
        case CommandKind::Wait:
            return "wait";
        case CommandKind::Sleep:
            return "sleep";
        case CommandKind::Background:
            return "background";
        case CommandKind::Foreground:
            return "foreground";
        case CommandKind::Quit:
            return "quit";
        case CommandKind::Tap:
            return "tap";
        case CommandKind::TouchDown:
            return "touch down";
        case CommandKind::TouchMove:
            return "touch move";
        case CommandKind::TouchUp:
            return "touch up";
        case CommandKind::Drag:
            return "drag";
        case CommandKind::Press:
            return "press";
        case CommandKind::Type:
            return "type";
        case CommandKind::Erase:
            return "erase";
        case CommandKind::KeyBack:
            return "key back";
        case CommandKind::Host:
            return "host";
        case CommandKind::DumpTree:
            return "dump tree";
        case CommandKind::DumpStore:
            return "dump store";
        case CommandKind::DumpStoreRaw:
            return "dump store --raw";
        case CommandKind::DumpHost:
            return "dump host";
        case CommandKind::DumpTargets:
            return "dump targets";
        case CommandKind::DumpAudio:
            return "dump audio";
        case CommandKind::Shot:
            return "shot";
        case CommandKind::Set:
            return "set";
    }
    return "?";
}

// Ends in one of three ways: `error` set, `command` set, or neither for a line that holds only
// blanks or a comment.
LineResult parseLine(std::string_view line, int lineNumber) {
    LineResult result;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    // parseScript cuts only at the line feed, so a script with CR LF endings still has its
    // carriage return here; it must go before the control character test, which would refuse it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    for (char c : line) {
        // As unsigned values, the bytes of multi-byte UTF-8 characters are 0x80 and above and
        // pass; a plain char may be signed, which would make them look smaller than 0x20.
        auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f) return fail("the line holds a control character");
    }

    Words w;
    if (auto error = split(line, w)) return fail(*error);
    if (w.words.empty()) return result;  // blank or comment
    if (w.quoted[0]) return fail("a command cannot be quoted");

    Command cmd;
    cmd.line = lineNumber;
    const std::string& name = w.words[0];
    // The index is not checked, so the branches must test the word count before they call this,
    // either through expectArgs or by looking at the size.
    auto word = [&](std::size_t i) -> const std::string& { return w.words[i]; };
    std::optional<std::string> error;

    if (name == "launch" || name == "background" || name == "foreground" || name == "quit" || name == "erase") {
        error = expectArgs(name, w, 1, 0, "");
        cmd.kind = name == "launch"       ? CommandKind::Launch
                   : name == "background" ? CommandKind::Background
                   : name == "foreground" ? CommandKind::Foreground
                   : name == "quit"       ? CommandKind::Quit
                                          : CommandKind::Erase;
    } else if (name == "wait" || name == "sleep") {
        bool wait = name == "wait";
        cmd.kind = wait ? CommandKind::Wait : CommandKind::Sleep;
        error = expectArgs(name, w, 1, 1, "SECONDS");
        if (!error)
            error = wait ? parseSeconds(name, word(1), kMaxWaitSeconds, cmd.seconds)
                         : parseSignedSeconds(name, word(1), kMaxSleepSeconds, cmd.seconds);
    } else if (name == "tap") {
        cmd.kind = CommandKind::Tap;
        error = expectArgs(name, w, 1, 2, "X Y");
        if (!error) error = parsePoint(name, word(1), word(2), cmd.from);
    } else if (name == "touch") {
        if (w.words.size() < 2) return fail("touch needs down, move or up, then X Y");
        const std::string& phase = word(1);
        if (phase == "down")
            cmd.kind = CommandKind::TouchDown;
        else if (phase == "move")
            cmd.kind = CommandKind::TouchMove;
        else if (phase == "up")
            cmd.kind = CommandKind::TouchUp;
        else
            return fail("touch: " + quote(phase) + " is not down, move or up");
        // The phase joins the name so that messages say "touch down", and counting starts at word
        // 2 because the phase is word 1.
        std::string full = "touch " + phase;
        error = expectArgs(full, w, 2, 2, "X Y");
        if (!error) error = parsePoint(full, word(2), word(3), cmd.from);
    } else if (name == "drag") {
        cmd.kind = CommandKind::Drag;
        error = expectArgs(name, w, 1, 5, "X1 Y1 X2 Y2 SECONDS");
        // The first faulty argument is the one reported, since each step runs only while `error`
        // is empty.
        if (!error) error = parsePoint(name, word(1), word(2), cmd.from);
        if (!error) error = parsePoint(name, word(3), word(4), cmd.to);
        if (!error) error = parseSeconds(name, word(5), kMaxWaitSeconds, cmd.seconds);
    } else if (name == "press") {
        cmd.kind = CommandKind::Press;
        error = expectArgs(name, w, 1, 1, "NAME");
        if (!error) {
            cmd.text = word(1);
            // A quoted empty word passes the word count, so emptiness is tested on its own; this
            // also guards the front() call below.
            if (cmd.text.empty()) error = "press needs NAME";
            // "#TAG" and "NAME#TAG" pick by tag; a name holding '#' without a number after it stays
            // a name, as before.
            if (!error && cmd.text.front() == '#' && !splitPressTarget(cmd.text).tag)
                error = "press: " + quote(cmd.text) + " needs a 32-bit integer after #";
        }
    } else if (name == "set") {
        cmd.kind = CommandKind::Set;
        error = expectArgs(name, w, 1, 2, "KEY VALUE");
        if (!error) {
            cmd.text = word(1);
            // VALUE may be empty, written as "", and stays plain text here: this parser knows
            // nothing of key types.
            cmd.value = word(2);
            if (cmd.text.empty()) error = "set needs KEY";
        }
    } else if (name == "type") {
        cmd.kind = CommandKind::Type;
        if (w.words.size() < 2) return fail("type needs TEXT");
        // Quoted text ends at its closing quote, so further words are an error. Unquoted, `type a
        // b` keeps both blanks, and quotes or backslashes later in the line stay as typed.
        if (w.quoted[1]) {
            error = expectArgs(name, w, 1, 1, "TEXT");
            cmd.text = word(1);
        } else {
            // Unquoted, the text is the rest of the line, inner blanks kept.
            cmd.text = std::string(w.rest[1]);
        }
        if (!error && cmd.text.empty()) error = "type needs TEXT";
        // A quoted \n or \t can be typed: the control character test above saw only the raw line,
        // where an escape is a backslash and a letter.
        if (!error && !isValidUtf8(cmd.text)) error = "type: TEXT is not valid UTF-8";
    } else if (name == "key") {
        cmd.kind = CommandKind::KeyBack;
        error = expectArgs(name, w, 1, 1, "back");
        if (!error && word(1) != "back") error = "key: unknown key " + quote(word(1)) + " (known: back)";
    } else if (name == "host") {
        cmd.kind = CommandKind::Host;
        if (w.words.size() < 2) return fail("host needs NAME [INT]");
        // The number is optional, which expectArgs with its fixed count cannot express, so both
        // bounds are tested by hand.
        if (w.words.size() > 3) return fail("host: unexpected " + quote(word(3)) + " (usage: host NAME [INT])");
        cmd.text = word(1);
        if (!isIdentifier(cmd.text)) return fail("host: " + quote(cmd.text) + " is not a callback name");
        if (w.words.size() == 3) {
            int value = 0;
            const std::string& digits = word(2);
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (ec != std::errc() || ptr != digits.data() + digits.size())
                return fail("host: " + quote(digits) + " is not a 32-bit integer");
            cmd.number = value;
        }
    } else if (name == "dump") {
        if (w.words.size() < 2) return fail("dump needs tree, store, store --raw, host, audio or targets");
        const std::string& what = word(1);
        if (what == "tree")
            cmd.kind = CommandKind::DumpTree;
        else if (what == "host")
            cmd.kind = CommandKind::DumpHost;
        else if (what == "audio")
            cmd.kind = CommandKind::DumpAudio;
        else if (what == "targets")
            cmd.kind = CommandKind::DumpTargets;
        else if (what == "store") {
            // The one dump with an optional third word: it checks its own words and is left out of
            // the expectArgs call below.
            cmd.kind = CommandKind::DumpStore;
            if (w.words.size() == 3 && word(2) == "--raw")
                cmd.kind = CommandKind::DumpStoreRaw;
            else if (w.words.size() >= 3)
                return fail("dump store: unexpected " + quote(word(2)) + " (only --raw)");
        } else {
            return fail("dump: " + quote(what) + " is not tree, store, host, audio or targets");
        }
        if (cmd.kind != CommandKind::DumpStore && cmd.kind != CommandKind::DumpStoreRaw)
            error = expectArgs("dump " + what, w, 2, 0, "");
    } else if (name == "shot") {
        cmd.kind = CommandKind::Shot;
        error = expectArgs(name, w, 1, 1, "FILE.png");
        if (!error) {
            cmd.text = word(1);
            // The length test refuses a bare ".png", which has no name before the ending.
            if (!endsWith(cmd.text, ".png") || cmd.text.size() <= 4) error = "shot: FILE must end in .png";
        }
    } else {
        return fail("unknown command " + quote(name));
    }

    if (error) return fail(*error);
    result.command = std::move(cmd);
    return result;
}

PressTarget splitPressTarget(std::string_view text) {
    // The last # counts: "a#b#7" gives the name "a#b" and tag 7, and "#7" an empty name and tag 7.
    // When what follows is not a whole 32-bit integer, as in "a#" or "a#x", the full text is the
    // name and there is no tag.
    const std::size_t hash = text.rfind('#');
    if (hash == std::string_view::npos) return {std::string(text), std::nullopt};
    const std::string_view digits = text.substr(hash + 1);
    int tag = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), tag);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
        return {std::string(text), std::nullopt};
    return {std::string(text.substr(0, hash)), tag};
}

ParseResult parseScript(std::string_view text) {
    ParseResult result;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        // The last line may lack its newline: the end of the text then closes it, and `pos` moves
        // one past the end, which stops the loop.
        if (eol == std::string_view::npos) eol = text.size();
        // Blank and comment lines count too, so the numbers match the script's own lines.
        ++lineNumber;
        LineResult parsed = parseLine(text.substr(pos, eol - pos), lineNumber);
        if (parsed.error) {
            // Parsing stops at the first bad line. The commands before it are still in the result,
            // so a caller must test `error` before running them.
            result.error = ParseError{lineNumber, std::move(*parsed.error)};
            return result;
        }
        if (parsed.command) result.commands.push_back(std::move(*parsed.command));
        pos = eol + 1;
    }
    return result;
}

}  // namespace quillo::sim
