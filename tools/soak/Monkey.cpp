#include "tools/soak/Monkey.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>

#include "host/HostCallbacks.h"

namespace quillo::soak {

std::uint64_t SoakRandom::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::int64_t SoakRandom::range(std::int64_t lo, std::int64_t hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
    // span == 0 is the full 64-bit range.
    const std::uint64_t r = span == 0 ? next() : next() % span;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + r);
}

double SoakRandom::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

std::string secondsText(double seconds) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
    std::string text = buffer;
    // "2.500" reads better as "2.5", "60.000" as "60".
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

namespace {

// The design screen, and a margin beyond it: touches just off the edges happen too.
constexpr double kWidth = 640, kHeight = 1136, kMargin = 40;

// Texts a child or a curious adult types into a name field.
constexpr std::array<const char*, 14> kTexts = {"Quillo",
                                                "a",
                                                "Peppa Pig",
                                                "\xc3\x89milie",
                                                "\xe5\xb0\x8f\xe7\x8c\xaa",          // Émilie, 小猪
                                                "\xf0\x9f\x90\xb7\xf0\x9f\x90\xb7",  // two pig faces
                                                "12345678901234567890",
                                                "   ",
                                                "\"quoted\"",
                                                "O'Brien",
                                                "#hash",
                                                "\\back\\slash",
                                                "\t",
                                                "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"};

// Channels and odd numbers the host may pass with the share check.
constexpr std::array<int, 9> kHostInts = {0, 1, 2, 3, 4, -1, INT_MIN, INT_MAX, 1000};

// A word of the script language: quoted, with the escapes the parser knows.
std::string quoted(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                q += "\\\"";
                break;
            case '\\':
                q += "\\\\";
                break;
            case '\n':
                q += "\\n";
                break;
            case '\t':
                q += "\\t";
                break;
            default:
                q += c;
        }
    }
    return q + "\"";
}

}  // namespace

std::string Monkey::point(qe::Vec2 p) const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f %.1f", static_cast<double>(p.x), static_cast<double>(p.y));
    return buffer;
}

qe::Vec2 Monkey::anywhere() {
    // Mostly on the screen, now and then just off it.
    double margin = random_.chance(0.05) ? kMargin : 0;
    double x = -margin + random_.unit() * (kWidth + 2 * margin);
    double y = -margin + random_.unit() * (kHeight + 2 * margin);
    // One decimal, as the script writes it, so that the line is the point.
    return {static_cast<float>(std::round(x * 10) / 10), static_cast<float>(std::round(y * 10) / 10)};
}

std::string Monkey::typedText() {
    if (random_.chance(0.7)) return kTexts[static_cast<std::size_t>(random_.range(0, kTexts.size() - 1))];
    // Random printable ASCII and the odd two-byte letter.
    std::string text;
    const auto n = random_.range(1, 24);
    for (std::int64_t i = 0; i < n; ++i) {
        if (random_.chance(0.1)) {
            text += "\xc3";
            text += static_cast<char>(0xa0 + random_.range(0, 0x1f));
        } else {
            text += static_cast<char>(random_.range(0x20, 0x7e));
        }
    }
    return text;
}

Step Monkey::inBackground() {
    // Away from the screen only time passes, the host calls, the player comes back or the system
    // ends the process.
    double r = random_.unit();
    if (r < 0.35) return {Step::Kind::Line, "foreground", 0};
    if (r < 0.55) return {Step::Kind::Line, "sleep " + secondsText(static_cast<double>(random_.range(1, 6 * 3600))), 0};
    if (r < 0.70) {
        double s = static_cast<double>(random_.range(1, 200)) / 10.0;
        return {Step::Kind::Line, "wait " + secondsText(s), 0};  // frames do not run, time passes
    }
    if (r < 0.90) {
        const auto& table = HostCallbacks::kTable;
        const HostCallback& cb = table[static_cast<std::size_t>(random_.range(0, table.size() - 1))];
        std::string line = "host " + std::string(cb.name);
        if (cb.takesInt)
            line += " " + std::to_string(kHostInts[static_cast<std::size_t>(random_.range(0, kHostInts.size() - 1))]);
        return {Step::Kind::Line, line, 0};
    }
    if (r < 0.95) return {Step::Kind::Line, "sleep -" + secondsText(static_cast<double>(random_.range(1, 3600))), 0};
    return {Step::Kind::Kill, "quit", 0};
}

Step Monkey::nextPlanned() {
    Step step = planned_.front();
    planned_.pop_front();
    if (step.line.rfind("touch up ", 0) == 0) fingerDown_ = false;
    return step;
}

Step Monkey::pickUpAndDrag(const GameView& view) {
    // Mostly from a grip, else from any piece a layer moves itself, now and then from a widget.
    auto pick = [&](const auto& list) { return list[static_cast<std::size_t>(random_.range(0, list.size() - 1))]; };
    qe::Vec2 at;
    if (!view.grips.empty() && random_.chance(0.6))
        at = pick(view.grips);
    else if (!view.dragStarts.empty() && (view.targets.empty() || random_.chance(0.75)))
        at = pick(view.dragStarts);
    else
        at = pick(view.targets).centre;
    at = {static_cast<float>(std::round((at.x + random_.range(-4, 4)) * 10) / 10),
          static_cast<float>(std::round((at.y + random_.range(-4, 4)) * 10) / 10)};
    fingerDown_ = true;
    const Step down{Step::Kind::Line, "touch down " + point(at), 1.0 / 120};
    // A few legs, each towards another piece on the screen (over the pet, say) or anywhere, in
    // small moves a frame apart, and now and then held still for a while.
    for (std::int64_t legs = random_.range(1, 4); legs > 0; --legs) {
        qe::Vec2 to = !view.dragStarts.empty() && random_.chance(0.5) ? pick(view.dragStarts) : anywhere();
        to = {static_cast<float>(std::round((to.x + random_.range(-30, 30)) * 10) / 10),
              static_cast<float>(std::round((to.y + random_.range(-30, 30)) * 10) / 10)};
        const std::int64_t moves = random_.range(2, 6);
        for (std::int64_t i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            const qe::Vec2 p = qe::Vec2::lerp(at, to, t);
            planned_.push_back({Step::Kind::Line,
                                "touch move " + point({static_cast<float>(std::round(p.x * 10) / 10),
                                                       static_cast<float>(std::round(p.y * 10) / 10)}),
                                1.0 / 120});
        }
        at = to;
        if (random_.chance(0.5)) {
            const double s = static_cast<double>(random_.range(1, 15)) / 10.0;
            planned_.push_back({Step::Kind::Line, "wait " + secondsText(s), s});
        }
    }
    planned_.push_back({Step::Kind::Line, "touch up " + point(at), 1.0 / 120});
    return down;
}

Step Monkey::next(const GameView& view) {
    if (view.background) {
        // The system took the screen away: the finger's drag is over.
        planned_.clear();
        fingerDown_ = false;
        return inBackground();
    }
    if (!planned_.empty()) return nextPlanned();

    const MonkeyWeights& w = weights_;
    const bool typing = view.textFieldAttached;
    const bool targets = !view.targets.empty();
    const bool pieces = targets || !view.dragStarts.empty();
    const std::array<double, 15> weights = {targets ? w.pressTarget : 0,
                                            w.tapAnywhere,
                                            w.drag,
                                            w.touchPhase,
                                            w.keyBack,
                                            typing ? w.type : 0,
                                            typing ? w.erase : 0,
                                            w.shortWait,
                                            w.longWait,
                                            w.host,
                                            w.background,
                                            w.sleepForward,
                                            w.sleepBack,
                                            w.kill,
                                            !view.grips.empty() ? w.pickUpAndDrag * w.gripsInvite
                                            : pieces            ? w.pickUpAndDrag
                                                                : 0};
    double total = 0;
    for (double x : weights) total += x;
    double r = random_.unit() * total;
    std::size_t pick = 0;
    while (pick + 1 < weights.size() && r >= weights[pick]) r -= weights[pick++];

    switch (pick) {
        case 0: {
            const Target& t = view.targets[static_cast<std::size_t>(random_.range(0, view.targets.size() - 1))];
            if (!t.press.empty() && random_.chance(0.7))
                return {Step::Kind::Line, "press " + quoted(t.press), 1.0 / 120};
            // Not quite the centre, as a finger would.
            qe::Vec2 p{static_cast<float>(std::round((t.centre.x + random_.range(-6, 6)) * 10) / 10),
                       static_cast<float>(std::round((t.centre.y + random_.range(-6, 6)) * 10) / 10)};
            return {Step::Kind::Line, "tap " + point(p), 1.0 / 120};
        }
        case 1:
            return {Step::Kind::Line, "tap " + point(anywhere()), 1.0 / 120};
        case 2: {
            double seconds = static_cast<double>(random_.range(1, 150)) / 100.0;
            qe::Vec2 from = anywhere();
            qe::Vec2 to = random_.chance(0.5) ? anywhere()
                                              : qe::Vec2{from.x + static_cast<float>(random_.range(-200, 200)), from.y};
            return {Step::Kind::Line, "drag " + point(from) + " " + point(to) + " " + secondsText(seconds), seconds};
        }
        case 3: {
            const char* phase = !fingerDown_ ? "down" : random_.chance(0.6) ? "move" : "up";
            // Now and then a lone up or move, as a backend may deliver after a lost down.
            if (random_.chance(0.08)) phase = random_.chance(0.5) ? "up" : "move";
            std::string name = phase;
            if (name == "down") fingerDown_ = true;
            if (name == "up") fingerDown_ = false;
            return {Step::Kind::Line, "touch " + name + " " + point(anywhere()), 1.0 / 120};
        }
        case 4:
            return {Step::Kind::Line, "key back", 1.0 / 120};
        case 5:
            return {Step::Kind::Line, "type " + quoted(typedText()), 0.1};
        case 6:
            return {Step::Kind::Line, "erase", 1.0 / 120};
        case 7: {
            double s = static_cast<double>(random_.range(1, 300)) / 100.0;
            return {Step::Kind::Line, "wait " + secondsText(s), s};
        }
        case 8: {
            // Long enough for the rooms' two-minute mood tick and the loading scene to finish.
            double s = static_cast<double>(random_.range(20, 600));
            return {Step::Kind::Line, "wait " + secondsText(s), s};
        }
        case 9: {
            const auto& table = HostCallbacks::kTable;
            const HostCallback& cb = table[static_cast<std::size_t>(random_.range(0, table.size() - 1))];
            std::string line = "host " + std::string(cb.name);
            if (cb.takesInt)
                line += " " +
                        std::to_string(random_.chance(0.8)
                                           ? kHostInts[static_cast<std::size_t>(random_.range(0, kHostInts.size() - 1))]
                                           : static_cast<int>(random_.range(INT_MIN, INT_MAX)));
            return {Step::Kind::Line, line, 0};
        }
        case 10:
            return {Step::Kind::Line, "background", 0};
        case 11: {
            // Mostly minutes and hours, sometimes days: a game left closed over a weekend.
            double s = random_.chance(0.8) ? static_cast<double>(random_.range(1, 4 * 3600))
                                           : static_cast<double>(random_.range(4 * 3600, 4 * 86400));
            return {Step::Kind::Line, "sleep " + secondsText(s), 0};
        }
        case 12: {
            // The player sets the phone's clock back (or the network corrects it).
            double s = random_.chance(0.8) ? static_cast<double>(random_.range(1, 3600))
                                           : static_cast<double>(random_.range(3600, 2 * 86400));
            return {Step::Kind::Line, "sleep -" + secondsText(s), 0};
        }
        case 13:
            return {Step::Kind::Kill, "quit", 0};
        default:
            return pickUpAndDrag(view);
    }
}

}  // namespace quillo::soak
