#pragma once

// Kills a real game process at every file operation of a compound change of saved state (a
// purchase, a claim, a feeding, a game result) and checks that what the next process reads is
// exactly the state before the change or exactly the state after it, never a mix.
//
// A change is given as simulator scripts: `setup` brings a fresh data directory to the state before
// (run to its end once); from a copy of that state, `reach` relaunches the game and brings it to the
// screen of the change, and `act` makes the change. Runs are deterministic, so the file operations
// of `reach` are the same in every run: the kills fall on each operation after them (`act`'s).
// The keys in `together` are those the change writes as one; after every kill they must all read
// as before or all read as after. Every other key must read as before or after too (values the
// launch itself brings up to date in between, such as the needs, are listed in `drifting` and
// only checked to decipher).
//
//     CompoundChange purchase;
//     purchase.setup = "launch\n...";                     // a named pig with coins
//     purchase.reach = "launch\nwait 4\npress bt_store\n...";
//     purchase.act = "press #3\nwait 1\n";
//     purchase.together = {"kSoXu", "kFood3"};
//     CompoundKillReport r = killThroughout(purchase, killRoot("shop-kill", "food"));
//     EXPECT_TRUE(r.ok()) << r.text();

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "faults/SimProcess.h"

namespace faults {

// The lines that take a fresh installation through naming its pet into the living room.
inline const std::string kNamedPet =
    "launch\nwait 4\npress nameTextField\ntype Pinky\npress btNameOk\nwait 1\npress btAgeOk\nwait 3\n";

// What the launch brings up to date on its own between two states: the needs and their dates.
inline const std::set<std::string> kNeedsDrift = {"kPerSleep",  "kPerBan",  "kPerBuon",  "kPerVesinh",  "kPerNo",
                                                  "kDateSleep", "kDateBan", "kDateBuon", "kDateVesinh", "kDateNo"};
// ... and with a room shown as well: the pet's moods and the room last seen.
inline const std::set<std::string> kRoomDrift = [] {
    std::set<std::string> keys = kNeedsDrift;
    keys.insert({"kPetIsDoi", "kPetIsBan", "kPetIsBuon", "kPetIsBuonngu", "kPetIsVesinh", "kIsRoom1"});
    return keys;
}();

// The folder of one kill run, "quillo-<what>-<pid>[-<name>]" in the temporary folder: the test
// program's process id keeps runs at the same time apart.
inline fs::path killRoot(const std::string& what, const std::string& name = "") {
    return fs::temp_directory_path() /
           ("quillo-" + what + "-" + std::to_string(::getpid()) + (name.empty() ? "" : "-" + name));
}

struct CompoundChange {
    std::string name;
    std::string setup;
    std::string reach;
    std::string act;
    // Instead of `reach` and `act`: the whole run, every operation of which is killed.
    std::string change;
    std::string time = "2026-06-01 09:00:00";
    std::set<std::string> together;
    std::set<std::string> drifting;
    std::string seed = "7";
};

struct CompoundKillReport {
    long operations = 0;  // file operations of an uninterrupted run of `reach` and `act`
    long reaching = 0;    // of those, `reach`'s
    int kills = 0;
    int leftBefore = 0;  // kills after which the group read as before
    int leftAfter = 0;   // ... as after
    std::vector<std::string> problems;
    bool ok() const { return problems.empty() && kills > 0 && leftBefore > 0 && leftAfter > 0; }
    std::string text() const {
        std::string all = std::to_string(kills) + " kills at operations " + std::to_string(reaching + 1) + " to " +
                          std::to_string(operations) + ": " + std::to_string(leftBefore) + " left the state before, " +
                          std::to_string(leftAfter) + " the state after\n";
        for (const std::string& p : problems) all += "  " + p + "\n";
        return all;
    }
};

inline Spawn simSpawn(const fs::path& data, const fs::path& script, const CompoundChange& change, const fs::path& log) {
    Spawn s;
    s.args = {"--data", data.string(), "--time", change.time, "--seed", change.seed, script.string()};
    s.output = log;
    return s;
}

// Runs the whole check in `root` (made and filled; left for inspection when a problem is found).
// `stride` > 1 kills at every stride-th operation only (sanitizer builds).
inline CompoundKillReport killThroughout(const CompoundChange& change, const fs::path& root, int stride = 1) {
    CompoundKillReport report;
    auto problem = [&](std::string p) {
        if (report.problems.size() < 12) report.problems.push_back(std::move(p));
    };
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path log = root / "sim.log";
    const fs::path setupScript = root / "setup.sim", changeScript = root / "change.sim",
                   reachScript = root / "reach.sim";
    std::ofstream(setupScript) << change.setup;
    std::ofstream(changeScript) << change.reach << change.act << change.change;
    std::ofstream(reachScript) << change.reach;

    // The state before, and the state after an uninterrupted change.
    const fs::path setup = root / "before";
    SimRun ran = runSim(simSpawn(setup, setupScript, change, log));
    if (!ran.exited || ran.status != 0) {
        problem("the set-up script did not run to its end:\n" + readFile(log));
        return report;
    }
    const Plain before = readStore(setup);
    const fs::path reference = root / "after";
    fs::copy(setup, reference, fs::copy_options::recursive);
    ran = runSim(simSpawn(reference, changeScript, change, log));
    if (!ran.exited || ran.status != 0) {
        problem("the change script did not run to its end:\n" + readFile(log));
        return report;
    }
    const Plain after = readStore(reference);
    auto value = [](const Plain& p, const std::string& key) -> std::optional<std::string> {
        auto it = p.find(key);
        if (it == p.end()) return std::nullopt;
        return it->second ? *it->second : std::string("(undecipherable)");
    };
    bool changes = false;  // of the keys that change together
    for (const std::string& key : change.together) changes = changes || value(before, key) != value(after, key);
    if (!changes) {
        problem("the change script changes none of the keys that change together");
        return report;
    }

    // How many file operations reaching the change makes, and the whole run; then a kill at each
    // operation of the change.
    auto count = [&](const fs::path& script, const char* name) -> long {
        const fs::path probe = root / name, countFile = root / (std::string(name) + ".count");
        fs::copy(setup, probe, fs::copy_options::recursive);
        Spawn counting = simSpawn(probe, script, change, log);
        withKillPoint(counting, probe, 0, countFile);
        const SimRun counted = runSim(counting);
        if (!counted.exited || counted.status != 0) return -1;
        return std::atol(readFile(countFile).c_str());
    };
    report.reaching = change.reach.empty() ? 0 : count(reachScript, "probe-reach");
    report.operations = count(changeScript, "probe-change");
    if (report.reaching < 0 || report.operations <= report.reaching) {
        problem("the counting runs failed, or the change made no file operation");
        return report;
    }
    for (long at = report.reaching + 1; at <= report.operations; at += stride) {
        const fs::path data = root / ("kill-" + std::to_string(at));
        fs::copy(setup, data, fs::copy_options::recursive);
        Spawn killed = simSpawn(data, changeScript, change, log);
        withKillPoint(killed, data, at, {});
        if (!runSim(killed).killed) {
            problem("operation " + std::to_string(at) + ": the process was not killed");
            continue;
        }
        ++report.kills;
        const Plain now = readStore(data);
        const std::string where =
            change.name + ", killed at operation " + std::to_string(at) + " of " + std::to_string(report.operations);
        bool asBefore = true, asAfter = true;
        std::string group;
        for (const std::string& key : change.together) {
            const auto n = value(now, key);
            asBefore = asBefore && n == value(before, key);
            asAfter = asAfter && n == value(after, key);
            group += " " + key + "=" + show(n);
        }
        if (asBefore) ++report.leftBefore;
        if (asAfter && !asBefore) ++report.leftAfter;
        if (!asBefore && !asAfter) problem(where + ": a mix of before and after:" + group);
        std::set<std::string> keys;
        for (const Plain* p : {&now, &before, &after})
            for (const auto& entry : *p) keys.insert(entry.first);
        for (const std::string& key : keys) {
            const auto n = value(now, key);
            if (n == std::optional<std::string>("(undecipherable)"))
                problem(where + ": \"" + key + "\" does not decipher");
            if (change.together.count(key) || change.drifting.count(key)) continue;
            if (n != value(before, key) && n != value(after, key))
                problem(where + ": \"" + key + "\" reads " + show(n) + ", neither " + show(value(before, key)) +
                        " nor " + show(value(after, key)));
        }
        fs::remove_all(data);
    }
    if (report.problems.empty()) fs::remove_all(root);
    return report;
}

}  // namespace faults
