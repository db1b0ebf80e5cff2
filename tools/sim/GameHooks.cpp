/*
 * Fills in the simulator's option hooks with functions that reach the game: reading stored values
 * back as text, writing them, calling host callbacks and saving a screenshot. A value to write
 * arrives as text, is looked up by key to learn its type, is parsed for that type and only then
 * passed to DataManager, so a refused value is not written. Adding the hooks also installs a
 * recording host in HostBridge, and the hook that hands out the recorded calls shares that same
 * object.
 */
#include "tools/sim/GameHooks.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "engine/backend/sdl/OffscreenRenderer.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"
#include "host/RecordingHost.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/ZoDate.h"

namespace quillo::sim {
namespace {

// A need's percentage and the date it is counted from: the game writes both together.
struct NeedKeys {
    std::string_view percent;
    std::string_view date;
};
constexpr std::array<NeedKeys, 5> kNeeds = {{
    {keys::kPerSleep, keys::kDateSleep},
    {keys::kPerBan, keys::kDateBan},
    {keys::kPerBuon, keys::kDateBuon},
    {keys::kPerVesinh, keys::kDateVesinh},
    {keys::kPerNo, keys::kDateNo},
}};

// from_chars takes no leading blank or plus sign and reports overflow, and the end pointer must
// reach the end of the text: "12" passes, while "12x", "+12" and "3000000000" do not.
bool parseInt(std::string_view text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

bool parseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    // strtod needs a terminated string, which a view does not promise. In "12.5x" it stops at
    // index 4 of 5 and the text is refused; "inf", "nan" and overflow fall to the isfinite test.
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(out);
}

// "YYYY-MM-DD HH:MM:SS", a local date.
bool parseDate(std::string_view text, ZoDate& out) {
    const std::string copy(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, consumed = 0;
    // %n stores how many characters were read and does not count towards the six, so text after
    // the seconds is caught by the length comparison.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6 ||
        static_cast<std::size_t>(consumed) != copy.size())
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value means it is not known whether daylight saving applies, which leaves a
    // conversion such as mktime to work it out from the date.
    tm.tm_isdst = -1;
    out = ZoDate(tm);
    return true;
}

bool setValue(std::string_view key, std::string_view value, std::string& error) {
    const KeyDef* def = GameKeys::find(key);
    const std::string k(key);
    if (!def) {
        error = "\"" + k + "\" is not a stored key of the game";
        return false;
    }
    // Returns false every time, so a case can set the message and leave in one statement.
    auto wrong = [&](const char* type, const char* form) {
        error = "\"" + k + "\" holds " + type + ": \"" + std::string(value) + "\" is not " + form;
        return false;
    };
    DataManager* data = DataManager::getInstance();
    switch (def->type) {
        case KeyType::Int: {
            int n = 0;
            if (!parseInt(value, n)) return wrong("an int", "a 32-bit integer");
            data->setIntergerWithKey(key, n);
            return true;
        }
        case KeyType::Bool:
            if (value != "true" && value != "false") return wrong("a bool", "true or false");
            data->setBoolWithKey(key, value == "true");
            return true;
        case KeyType::Double: {
            double d = 0;
            if (!parseDouble(value, d)) return wrong("a double", "a finite number");
            // As the need setters do: a need's percentage counts from now, and the two reach the
            // disk in one flush.
            for (const NeedKeys& need : kNeeds) {
                if (need.percent != key) continue;
                data->setEncryptedDoubleForKey(key, d);
                data->setEncryptedDateForKey(need.date, ZoDate::getCurrentDate());
                data->synchronize();
                return true;
            }
            data->setFLoatWithKey(key, d);
            return true;
        }
        case KeyType::Date: {
            ZoDate date;
            if (!parseDate(value, date)) return wrong("a date", "\"YYYY-MM-DD HH:MM:SS\"");
            data->setDateWithKey(key, date);
            return true;
        }
        case KeyType::String:
            data->setStringWithKey(key, value);
            return true;
    }
    return false;
}

}  // namespace

void addGameHooks(SimulatorOptions& options) {
    options.decodeStoreValue = [](std::string_view key, std::string_view stored) -> std::optional<std::string> {
        std::string plain;
        // A value that cannot be decoded gives nothing rather than an empty string, which could be
        // a real stored value.
        if (!DataManager::decodeValue(key, stored, plain)) return std::nullopt;
        return plain;
    };

    // There is no host application behind the simulator: every call into the host is recorded
    // (and answered "no"), and the script plays the host's part with `host NAME [INT]`.
    auto recorder = std::make_shared<RecordingHost>();
    HostBridge::install(recorder);
    // The captured pointer keeps the recorder alive as long as the hook, even if another host is
    // installed later.
    options.takeHostCalls = [recorder] {
        std::vector<std::string> lines;
        for (const HostCall& call : recorder->takeCalls()) lines.push_back(call.toJson());
        return lines;
    };
    options.callHost = [](std::string_view name, std::optional<int> value, std::string& error) {
        const HostCallback* callback = HostCallbacks::find(name);
        if (!callback) {
            error = "no host callback \"" + std::string(name) + "\"";
            return false;
        }
        // A missing number is an empty optional, not 0, so `host NAME` and `host NAME 0` are told
        // apart, and both kinds of mismatch are refused before the callback runs.
        if (callback->takesInt && !value) {
            error = std::string(callback->name) + " needs INT";
            return false;
        }
        if (!callback->takesInt && value) {
            error = std::string(callback->name) + " takes no INT";
            return false;
        }
        return HostCallbacks::invoke(name, value);
    };
    options.setValue = setValue;
    // The running scene through the SDL renderer on a memory surface: no window, no display.
    options.screenshot = [](const std::string& file, std::string& error) {
        return qe::sdl::saveScreenshot(file, error);
    };
}

}  // namespace quillo::sim
