#pragma once

// What must hold after every step of a soak, whatever the player, the system or the host did.
//
// The store checks work on stored entries (key, stored text) so that they apply both to the store
// of the game running in this process and to the dump of a child process.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillo::soak {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The limits the game must stay within.
inline constexpr std::size_t kMaxSceneStack = 6;           // rooms replace, games push one over a room
inline constexpr std::size_t kMaxNodes = 20000;            // in the running scene, transitions included
inline constexpr double kNeedMin = 0.0, kNeedMax = 100.0;  // percent

struct StoreFacts {
    std::size_t values = 0;       // entries checked
    std::size_t unknownKeys = 0;  // keys outside the key catalogue (allowed, but worth a look)
};

// Every stored value deciphers and reads as its key's type; the coins are within 0 and INT_MAX;
// every need is within 0 and 100; the level is at least 1. `launched`: the launch sequence has run
// to its end at least once on this store, so the first-run values must be there.
// Returns the first violation found, or nothing.
std::optional<std::string> checkStoredValues(const Entries& entries, bool launched, StoreFacts* facts = nullptr);

// The keys whose stored text differs between `before` and `after` (missing, added or changed),
// each with a short note, at most `limit` of them.
std::vector<std::string> storeDifferences(const Entries& before, const Entries& after, std::size_t limit = 8);

// Reads the store file in `dataDirectory` as a new process would and compares it with `inMemory`:
// a value that is in memory but not on disk is lost when the process is killed now.
std::optional<std::string> checkNothingUnflushed(const std::filesystem::path& dataDirectory, const Entries& inMemory);

// The running scene and the scene stack are within their limits, and the running scene's need
// bars (the values the rooms draw) are within 0 and 100.
std::optional<std::string> checkEngine();

// The plain text of a stored value, or nothing when it does not decipher.
std::optional<std::string> plainValue(const std::string& key, const std::string& stored);

}  // namespace quillo::soak
