#pragma once

// The simulator's script language: one command a line, `#` starts a comment. Parsing is separate
// from running so that a script is checked before anything runs, and so that the parser can be
// tested and fuzzed on its own. Nothing here touches the engine.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

namespace quillo::sim {

enum class CommandKind {
    Launch,        // launch
    Wait,          // wait SECONDS
    Sleep,         // sleep SECONDS (negative: the clock is set back)
    Background,    // background
    Foreground,    // foreground
    Quit,          // quit
    Tap,           // tap X Y
    TouchDown,     // touch down X Y
    TouchMove,     // touch move X Y
    TouchUp,       // touch up X Y
    Drag,          // drag X1 Y1 X2 Y2 SECONDS
    Press,         // press NAME, press #TAG, press NAME#TAG
    Type,          // type TEXT
    Erase,         // erase
    KeyBack,       // key back
    Host,          // host NAME [INT]
    DumpTree,      // dump tree
    DumpStore,     // dump store
    DumpStoreRaw,  // dump store --raw
    DumpHost,      // dump host
    DumpAudio,     // dump audio
    DumpTargets,   // dump targets
    Shot,          // shot FILE.png
    Set,           // set KEY VALUE
};

struct Command {
    CommandKind kind = CommandKind::Launch;
    int line = 0;               // 1-based line of the script
    double seconds = 0.0;       // wait, sleep, drag
    qe::Vec2 from, to;          // tap and touch: `from`; drag: both (design points)
    std::string text;           // press: the name; type: the text; host: the callback; shot: the file; set: the key
    std::string value;          // set: the value as written
    std::optional<int> number;  // host: the optional integer
};

struct ParseError {
    int line = 0;
    std::string message;
};

struct ParseResult {
    std::vector<Command> commands;
    std::optional<ParseError> error;  // the first bad line; `commands` holds those before it
    bool ok() const { return !error; }
};

// The largest waits and sleeps a script may ask for: a day of frames (ten million at 120 a
// second), and a century of sleep (either way: a negative sleep sets the clock back).
inline constexpr double kMaxWaitSeconds = 86400.0;
inline constexpr double kMaxSleepSeconds = 100.0 * 366 * 86400;
// Points further out than this are certainly typing mistakes.
inline constexpr float kMaxCoordinate = 1e6f;

// Parses a whole script. Stops at the first malformed line.
ParseResult parseScript(std::string_view text);

// Parses one line (without its line break). No command for a blank or comment-only line.
struct LineResult {
    std::optional<Command> command;
    std::optional<std::string> error;
};
LineResult parseLine(std::string_view line, int lineNumber);

// What `press` looks for: "NAME", "#TAG" (any name) or "NAME#TAG". Without a number after the
// last '#', the whole text is a name and there is no tag.
struct PressTarget {
    std::string name;
    std::optional<int> tag;
};
PressTarget splitPressTarget(std::string_view text);

// The name of a command as a script writes it ("dump store --raw"), for messages.
std::string_view commandName(CommandKind kind);

}  // namespace quillo::sim
