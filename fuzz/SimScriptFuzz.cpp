// The simulator's script parser fed arbitrary text: it never crashes or reads out of bounds,
// reports the first bad line with a message and a line number inside the script, and parsing the
// text line by line gives the same commands as parsing it whole.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/sim/Script.h"

using namespace quillo::sim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseResult whole = parseScript(text);

    int lines = 0;
    std::size_t at = 0;
    std::size_t next = 0;  // the command of `whole` the next good line must give
    bool failed = false;
    while (at < text.size() && !failed) {
        std::size_t eol = text.find('\n', at);
        if (eol == std::string_view::npos) eol = text.size();
        ++lines;
        LineResult line = parseLine(text.substr(at, eol - at), lines);
        if (line.error) {
            if (!whole.error || whole.error->line != lines || whole.error->message != *line.error) std::abort();
            if (line.error->empty()) std::abort();
            failed = true;
        } else if (line.command) {
            if (next >= whole.commands.size()) std::abort();
            const Command& a = *line.command;
            const Command& b = whole.commands[next++];
            if (a.kind != b.kind || a.line != b.line || a.text != b.text || a.number != b.number) std::abort();
            if (!(a.seconds == b.seconds || (std::isnan(a.seconds) && std::isnan(b.seconds)))) std::abort();
            // What the runner relies on.
            if (!std::isfinite(a.seconds) || !std::isfinite(a.from.x) || !std::isfinite(a.to.y)) std::abort();
            if (a.kind == CommandKind::Wait && (a.seconds < 0 || a.seconds > kMaxWaitSeconds)) std::abort();
            if (a.kind == CommandKind::Sleep && std::abs(a.seconds) > kMaxSleepSeconds) std::abort();
            if (commandName(a.kind).empty()) std::abort();
        }
        at = eol + 1;
    }
    if (!failed && (whole.error || next != whole.commands.size())) std::abort();
    return 0;
}
