/*
 * Tests stored entries, the store file and the live engine against the limits of a soak, and
 * returns the first violation as text. The store checks decipher each value through plainValue:
 * checkStoredValues judges the entries of one store, while storeDifferences compares two sets,
 * which checkNothingUnflushed uses to hold the file against memory. checkEngine instead reads the
 * Director and PetPerCent singletons of this process, so it says nothing about a child's dump.
 */
#include "tools/soak/Invariants.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/store/SettingsStore.h"
#include "pet/PetPerCent.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/ZoDate.h"

namespace quillo::soak {
namespace {

// The stored needs that share the 0 to 100 range and must exist once a launch has completed.
constexpr std::array<const char*, 5> kNeeds = {keys::kPerSleep, keys::kPerBan, keys::kPerBuon, keys::kPerVesinh,
                                               keys::kPerNo};

// A decimal integer, nothing before or after it: what ValueText::fromInt writes.
std::optional<std::int64_t> strictInteger(const std::string& text) {
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, so "12x" is refused although 12 parses. A
    // number too large for 64 bits comes back as an error and is refused too.
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A number as ValueText::fromDouble writes it (printf's %g); "nan" and "inf" parse, and are caught
// by the callers' range checks.
std::optional<double> strictDouble(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so "50%" ends one short of the size and is
    // refused.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::string describe(const std::string& key, const std::string& plain, const char* what) {
    std::string shown = plain.size() > 40 ? plain.substr(0, 40) + "..." : plain;
    return "\"" + key + "\" = \"" + shown + "\": " + what;
}

std::size_t countNodes(qe::Node& node) {
    std::size_t n = 1;
    // A transition's two scenes are reached through their getters, and either may be null. The
    // transition node itself is counted as well.
    if (auto* transition = dynamic_cast<qe::TransitionScene*>(&node)) {
        if (transition->getInScene()) n += countNodes(*transition->getInScene());
        if (transition->getOutScene()) n += countNodes(*transition->getOutScene());
    }
    for (qe::Node* child : node.getChildren()) n += countNodes(*child);
    return n;
}

}  // namespace

std::optional<std::string> plainValue(const std::string& key, const std::string& stored) {
    std::string plain;
    if (!DataManager::decodeValue(key, stored, plain)) return std::nullopt;
    return plain;
}

// The first loop checks each entry by its type and keeps the plain texts; the rules for coins,
// needs and level then look their keys up in that map. The counts in facts are added to what the
// caller passed in, and stop at the first violation.
std::optional<std::string> checkStoredValues(const Entries& entries, bool launched, StoreFacts* facts) {
    std::map<std::string, std::string> plain;
    for (const auto& [key, stored] : entries) {
        std::optional<std::string> text = plainValue(key, stored);
        // There is no plain text to show here, so the message carries the first 60 characters of
        // the stored one.
        if (!text) return "\"" + key + "\" does not decipher (stored \"" + stored.substr(0, 60) + "\")";
        if (facts) ++facts->values;
        // An empty text reads as the key's missing value, whatever its type.
        if (!text->empty()) {
            // A key outside the catalogue has no type to check against, so it is only counted.
            const KeyDef* def = GameKeys::find(key);
            if (!def) {
                if (facts) ++facts->unknownKeys;
            } else {
                switch (def->type) {
                    case KeyType::Int: {
                        auto v = strictInteger(*text);
                        if (!v) return describe(key, *text, "not an integer");
                        // Parsing in 64 bits is what makes this test possible: 2147483648 is read
                        // as it stands and reported, where an int could not hold it.
                        if (*v < INT_MIN || *v > INT_MAX)
                            return describe(key, *text, "beyond the int range (wrapped?)");
                        break;
                    }
                    case KeyType::Double:
                        if (!strictDouble(*text)) return describe(key, *text, "not a number");
                        break;
                    case KeyType::Bool:
                        if (*text != "true" && *text != "false") return describe(key, *text, "not true or false");
                        break;
                    case KeyType::Date:
                        if (!ZoDate::parse(*text)) return describe(key, *text, "not a date");
                        break;
                    case KeyType::String:
                        break;
                }
            }
        }
        plain.emplace(key, std::move(*text));
    }

    // The coins: never negative, never past INT_MAX (a wrapped sum shows as one or the other).
    if (auto it = plain.find(keys::kSoXu); it != plain.end() && !it->second.empty()) {
        // Missing or empty coins are accepted, and so is 0; -1 is a violation.
        auto coins = strictInteger(it->second);
        if (!coins || *coins < 0) return describe(keys::kSoXu, it->second, "the coins are negative");
    }
    for (const char* need : kNeeds) {
        auto it = plain.find(need);
        if (it == plain.end()) {
            if (launched) return std::string("\"") + need + "\" is missing after a completed launch";
            continue;
        }
        auto value = strictDouble(it->second);
        // NaN compares false with both limits, so it needs the isfinite test. An empty text, let
        // through by the loop above, fails here because strictDouble refuses it.
        if (!value || !std::isfinite(*value) || *value < kNeedMin || *value > kNeedMax)
            return describe(need, it->second, "the need is outside 0 to 100");
    }
    auto level = plain.find(keys::kLevelPet);
    if (level == plain.end()) {
        if (launched) return std::string("\"") + keys::kLevelPet + "\" is missing after a completed launch";
    } else {
        auto value = strictInteger(level->second);
        // As with the needs, an empty text counts as a violation, and a missing level is accepted
        // until a launch has completed.
        if (!value || *value < 1) return describe(keys::kLevelPet, level->second, "the level is below 1");
    }
    return std::nullopt;
}

std::vector<std::string> storeDifferences(const Entries& before, const Entries& after, std::size_t limit) {
    // Maps give lookup by key and a report in key order, whatever order the entries came in.
    std::map<std::string, std::string> a(before.begin(), before.end());
    std::map<std::string, std::string> b(after.begin(), after.end());
    std::vector<std::string> out;
    auto note = [&](std::string line) {
        // Notes past the limit are dropped. Lost and changed keys are noted first, so added ones
        // are the first to go.
        if (out.size() < limit) out.push_back(std::move(line));
    };
    for (const auto& [key, stored] : a) {
        auto it = b.find(key);
        if (it == b.end()) {
            note("\"" + key + "\" lost");
        } else if (it->second != stored) {
            // The stored texts decide whether a key has changed; deciphering only makes the note
            // readable, and a value that fails it is still reported.
            std::optional<std::string> was = plainValue(key, stored), now = plainValue(key, it->second);
            note("\"" + key + "\" changed from " + (was ? "\"" + *was + "\"" : "(undecipherable)") + " to " +
                 (now ? "\"" + *now + "\"" : "(undecipherable)"));
        }
    }
    for (const auto& [key, stored] : b) {
        if (!a.count(key)) note("\"" + key + "\" appeared");
    }
    return out;
}

std::optional<std::string> checkNothingUnflushed(const std::filesystem::path& dataDirectory, const Entries& inMemory) {
    // A second store on the same directory reads the file exactly as the next process would.
    qe::SettingsStore onDisk(dataDirectory);
    // The file is passed as the earlier state and memory as the later one, so "appeared" marks a
    // key that is only in memory and "lost" one that is only in the file.
    std::vector<std::string> differences = storeDifferences(onDisk.entries(), inMemory);
    if (differences.empty()) return std::nullopt;
    std::string message = "the store in memory differs from the file (a kill now loses it):";
    for (const std::string& d : differences) message += " " + d + ";";
    // Drops the semicolon after the last difference.
    message.pop_back();
    return message;
}

std::optional<std::string> checkEngine() {
    qe::Director& director = qe::Director::getInstance();
    // The limit itself is allowed: 6 scenes pass and 7 fail.
    if (director.getSceneStackSize() > kMaxSceneStack)
        return "the scene stack holds " + std::to_string(director.getSceneStackSize()) + " scenes (at most " +
               std::to_string(kMaxSceneStack) + ")";
    // Without a running scene only the node count is skipped; the need bars are still checked.
    if (qe::Scene* scene = director.getRunningScene()) {
        std::size_t nodes = countNodes(*scene);
        if (nodes > kMaxNodes)
            return "the running scene holds " + std::to_string(nodes) + " nodes (at most " + std::to_string(kMaxNodes) +
                   ")";
    }
    // What the rooms draw; reading the fields runs nothing.
    PetPerCent* needs = PetPerCent::getInstance();
    // These are the live floats in memory, checked apart from the stored percentages that
    // checkStoredValues reads, so a bad value shows here even if the store holds a good one.
    const std::array<std::pair<const char*, float>, 5> shown = {{{"sleep", needs->sleep},
                                                                 {"ban", needs->ban},
                                                                 {"buon", needs->buon},
                                                                 {"vesinh", needs->vesinh},
                                                                 {"no", needs->no}}};
    for (const auto& [name, value] : shown) {
        if (!std::isfinite(value) || value < kNeedMin || value > kNeedMax)
            return std::string("the need bar \"") + name + "\" shows " + std::to_string(value);
    }
    return std::nullopt;
}

}  // namespace quillo::soak
