/*
 * Plays the game in one process as a chain of lives and turns what happened into counts, a journal
 * and a replayable shell script. In runSoak each step is one line of text: it is recorded, parsed,
 * executed by the simulator and checked, and only then does the player or the monkey choose the
 * next line. The store entries and the clock reading are carried from one life to the next, so a
 * loss across a kill shows up when the store is reopened. Engine services such as the store, the
 * caches and the log sink are process-wide, which is why killGame must finish before another life
 * starts. readJournal rebuilds from disk the lives that reproductionScript writes out.
 */
#include "tools/soak/Soak.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/app/ApplicationFactory.h"
#include "engine/asset/AssetRoot.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/event/ImeDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Widget.h"
#include "state/DataManager.h"
#include "state/KyLib.h"
#include "tools/sim/GameHooks.h"
#include "tools/sim/Script.h"
#include "tools/sim/Simulator.h"
#include "tools/soak/Economy.h"
#include "tools/soak/GameContract.h"
#include "tools/soak/GamePlayer.h"
#include "tools/soak/Invariants.h"

namespace quillo::soak {
namespace fs = std::filesystem;
using sim::CommandKind;

namespace {

constexpr std::uint64_t kProgressEvery = 5000;
constexpr std::size_t kKeptLogLines = 20;

// A stream that drops what it is given: the in-process runs need no dumps.
class NullBuffer : public std::streambuf {
protected:
    // Handing the character back, and the full count below, reports success, so the simulator's
    // output stream does not go into a failed state.
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Nine o'clock is local time, so the instant this gives depends on the zone the process runs in.
std::time_t defaultStart() { return qe::instantFromLocal({.year = 2026, .month = 6, .day = 1, .hour = 9}); }

// Gathers what the monkey may act on at this moment. It is built anew for each choice, since the
// previous step may have changed the screen. The centre of a drag start with a grip goes into both
// lists, so grips is a subset of dragStarts.
GameView viewOf(sim::Simulator& simulator) {
    GameView view;
    view.background = simulator.backend().isInBackground();
    view.textFieldAttached = qe::ImeDispatcher::shared().attached() != nullptr;
    for (sim::TouchTarget& t : simulator.touchTargets()) view.targets.push_back(Target{t.centre, std::move(t.press)});
    for (const sim::DragStart& d : simulator.dragStarts()) {
        view.dragStarts.push_back(d.centre);
        if (d.grip) view.grips.push_back(d.centre);
    }
    return view;
}

// What is on the screen, by class (Simulator::screens).
void noteScreens(const sim::Simulator& simulator, std::map<std::string, std::uint64_t>& screens) {
    for (const std::string& screen : simulator.screens()) ++screens[screen];
}

// A sleep with negative seconds sets the clock back and is counted under its own key, as is each
// host callback by its text. Sleeps of -60 and 60 seconds therefore land in two different counts.
std::string commandKey(const sim::Command& command) {
    std::string name(sim::commandName(command.kind));
    if (command.kind == CommandKind::Sleep && command.seconds < 0) name += " back";
    if (command.kind == CommandKind::Host) name += " " + command.text;
    return name;
}

// Ends the game the way the system kills a process: the store is dropped without a flush before
// anything else runs, then the engine is taken down. Whatever the teardown writes goes to a
// scratch store that nobody reads.
void killGame(std::unique_ptr<sim::Simulator>& simulator) {
    // This has to come first: closing the store later would let the teardown write into the data
    // directory, and the next life would then read values that a killed process could not have
    // saved.
    qe::SettingsStore::closeShared();
    qe::Director::reset();
    simulator.reset();
    qe::TextureCache::getInstance().cancelAsyncLoads();
    qe::TextureCache::getInstance().removeAllTextures();
    qe::SpriteFrameCache::getInstance().removeSpriteFrames();
    qe::AutoreleasePool::shared().clear();
    // The second close drops the store that the teardown may have used, so that openShared in the
    // next life starts from the data directory alone.
    qe::SettingsStore::closeShared();
    DataManager::resetInstance();
}

class Journal {
public:
    // Truncates an earlier journal at the same path. With an empty path the stream stays closed
    // and write returns at once, so callers need no test of their own.
    explicit Journal(const fs::path& path) {
        if (!path.empty()) out_.open(path, std::ios::trunc);
    }
    // The start is written as a plain number of seconds, not as local time, so readJournal gets
    // the same instant back whatever the zone.
    void life(const Life& life) { write("life " + std::to_string(life.seed) + " " + std::to_string(life.start)); }
    void line(const std::string& line) { write(line); }
    void fail(const std::string& message) {
        std::string flat = message;
        // The journal is read line by line, so a message with line breaks would come back as a
        // failure followed by bogus script lines. Spaces keep it on one line.
        for (char& c : flat)
            if (c == '\n') c = ' ';
        write("fail " + flat);
    }

private:
    void write(const std::string& text) {
        if (!out_.is_open()) return;
        out_ << text << '\n';
        // Flushed line by line because the step is journalled before it runs: if the game aborts
        // in that step, the line that caused it has already left this process.
        out_.flush();
    }
    std::ofstream out_;
};

}  // namespace

// tm counts years from 1900 and months from 0, so a tm_year of 126 and a tm_mon of 5 print as
// 2026-06.
std::string localTimeText(std::time_t t) {
    std::tm local = qe::Clock::toLocal(t);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buffer;
}

// The outer loop runs one life per turn and the inner loop one script line per turn. A failure
// breaks the inner loop and, through result.ok, also ends the outer one, so the last line of the
// last life is the step that failed.
SoakResult runSoak(const SoakOptions& options) {
    SoakResult result;
    Monkey monkey(options.seed, options.weights);
    // The end-of-game contract, checked whenever a mini-game's result appears.
    GameContractCheck contract;
    // Plays some of the mini-games to their late states; its own generator, from the seed.
    GamePlayer player(options.seed ^ 0x5717c4e20ull);
    Journal journal(options.journal);

    // The game's log lines are counted; the last few go into a failure report.
    std::deque<std::string> logTail;
    // The sink holds references to result and logTail, which live on this stack frame. Every
    // return after this point therefore has to put the previous sink back first.
    qe::LogSink previousSink = qe::setLogSink([&](qe::LogLevel level, std::string_view line) {
        if (level == qe::LogLevel::Warning) ++result.logWarnings;
        if (level == qe::LogLevel::Error) ++result.logErrors;
        logTail.emplace_back(line);
        if (logTail.size() > kKeptLogLines) logTail.pop_front();
    });

    bool temporary = options.dataDirectory.empty();
    fs::path data = options.dataDirectory;
    if (temporary) {
        std::string pattern = (fs::temp_directory_path() / "quillo-soak-XXXXXX").string();
        // mkdtemp replaces the X characters inside pattern itself, so pattern holds the real
        // directory name only after the call.
        if (!::mkdtemp(pattern.data())) {
            result.ok = false;
            result.failure = "cannot make a temporary data directory";
            qe::setLogSink(previousSink);
            return result;
        }
        data = pattern;
    }
    std::error_code ec;
    fs::create_directories(data, ec);

    qe::FileUtils& files = qe::FileUtils::getInstance();
    files.setResourceRoot(qe::defaultAssetRoot());
    files.setWritablePath(data);

    NullBuffer nullBuffer;
    std::ostream nullStream(&nullBuffer);
    // Game time is compared in seconds: the default 3 hours make a goal of 10800.
    const double goal = options.gameHours * 3600.0;
    // Doubles as the start time of the next life: the first life takes the configured start, later
    // ones the clock reading of the life before.
    std::time_t clockAtKill = options.startTime != 0 ? options.startTime : defaultStart();
    bool launchedOnce = false;
    Entries lastEntries;  // the store as the previous life left it

    // Only records the failure. The caller must still break, or the inner loop would go on
    // stepping a broken game.
    auto fail = [&](std::string message) {
        result.ok = false;
        result.failure = std::move(message);
        journal.fail(result.failure);
    };

    while (result.ok && result.gameSeconds < goal && result.steps < options.maxSteps) {
        // A new process on the same data directory.
        Life life;
        // Drawn from the monkey's own generator, so the life seeds follow from options.seed and a
        // repeated run gets the same ones.
        life.seed = monkey.random().next();
        life.start = clockAtKill;
        result.lives.push_back(life);
        // The reference stays valid for the whole life because lives grows only at the top of this
        // loop.
        Life& current = result.lives.back();
        journal.life(current);
        monkey.relaunched();
        player.relaunched();

        qe::SettingsStore::openShared(data);
        {
            // Compared before the game is created, so a difference comes from the kill or the
            // reopening and not from anything the new life has done.
            Entries reopened = qe::SettingsStore::shared().entries();
            std::vector<std::string> lost = storeDifferences(lastEntries, reopened);
            if (!lost.empty()) {
                std::string message = "the store read after a kill is not the store before it:";
                for (const std::string& d : lost) message += " " + d + ";";
                // Removes the semicolon left after the last difference.
                message.pop_back();
                fail(message);
                // Leaves the outer loop before a simulator exists, so killGame is not run for this
                // life. The closeShared after the loop closes the store instead.
                break;
            }
        }
        DataManager::resetInstance();
        // The same seed goes into the script as --seed, so a replay has the game's generator start
        // where it started here.
        qe::Random::shared().seed(current.seed);

        sim::SimulatorOptions simOptions;
        simOptions.makeApplication = [] { return createQuilloApplication(); };
        simOptions.startTime = current.start;
        simOptions.out = &nullStream;
        sim::addGameHooks(simOptions);
        auto simulator = std::make_unique<sim::Simulator>(std::move(simOptions));

        bool killed = false;
        contract.reset();
        std::string line = "launch";
        while (true) {
            // Stored before it is parsed or run, so a line that is refused or breaks a check is
            // still part of the life and of its script.
            current.lines.push_back(line);
            journal.line(line);
            sim::LineResult parsed = sim::parseLine(line, static_cast<int>(current.lines.size()));
            if (parsed.error || !parsed.command) {
                fail("the soak wrote a line the simulator does not take: " + line + " (" +
                     parsed.error.value_or("no command") + ")");
                break;
            }
            const sim::Command& command = *parsed.command;
            ++result.steps;
            ++result.commands[commandKey(command)];

            qe::HeadlessBackend& backend = simulator->backend();
            // The clock and the frame count are read before the command; the differences
            // afterwards tell time played as frames from time the clock merely jumped.
            const double clockBefore = backend.clock().preciseNow();
            const std::uint64_t framesBefore = backend.frameCount();
            sim::Outcome outcome = simulator->execute(command);
            const std::uint64_t frames = simulator->backend().frameCount() - framesBefore;
            const double frameSeconds =
                static_cast<double>(frames) * qe::Director::getInstance().getAnimationInterval();
            // What the clock moved beyond the frames. If a command moves it 10 s and runs 60
            // frames of 1/60 s, frameSeconds is 1 and away is 9. A clock set back gives a negative
            // value, which is subtracted below so that sleptBackSeconds grows.
            const double away = simulator->backend().clock().preciseNow() - clockBefore - frameSeconds;
            result.frames += frames;
            result.gameSeconds += frameSeconds;
            if (away > 0)
                result.sleptSeconds += away;
            else
                result.sleptBackSeconds -= away;

            if (!outcome.ok) {
                fail("the simulator refused \"" + line + "\": " + outcome.error);
                break;
            }
            // Set once and kept over later lives, since the store of a launched game outlives the
            // process.
            if (command.kind == CommandKind::Launch) launchedOnce = true;
            if (options.afterStep) options.afterStep(result.steps);

            Entries entries = qe::SettingsStore::shared().entries();
            StoreFacts facts;
            // From here on the first problem found ends the run, and later checks are not reached.
            // lastEntries still holds the state before this step, which checkEconomy and countCare
            // need.
            if (auto problem = checkStoredValues(entries, launchedOnce, &facts)) {
                fail(*problem);
                break;
            }
            result.storeChecks += facts.values;
            // Assigned, not added, so the result reports the last check alone, while storeChecks
            // adds up over the steps.
            result.unknownKeys = facts.unknownKeys;
            // In the first step of a later life the earlier entries are those of the life before,
            // so changes made during the launch are compared too.
            if (auto problem = checkEconomy(lastEntries, entries, KyLib::coin_GameMini)) {
                fail(*problem);
                break;
            }
            // Checked after each step because the next one may be the kill, which drops the store
            // without a flush.
            if (auto problem = checkNothingUnflushed(data, entries)) {
                fail(*problem);
                break;
            }
            if (auto problem = checkEngine()) {
                fail(*problem);
                break;
            }
            if (auto problem = contract.afterStep()) {
                fail(*problem);
                break;
            }
            countCare(lastEntries, entries, result.care);
            // Must follow the checks and countCare: entries is moved from here and becomes the
            // earlier state of the next step.
            lastEntries = std::move(entries);
            noteScreens(*simulator, result.screens);
            // Taken after every step, so that the recording stays small however long a life is.
            if (qe::RecordingAudioBackend* recorder = qe::AudioEngine::getInstance().recorder())
                for (const qe::AudioRecord& record : recorder->take())
                    if (record.kind == qe::AudioRecord::Kind::PlayEffect)
                        ++result.effects[fs::path(record.file).filename().string()];

            if (options.progress && result.steps % kProgressEvery == 0)
                *options.progress << "quillo-soak: " << result.steps << " steps, " << result.gameSeconds / 3600.0
                                  << " game hours, " << result.lives.size() << " lives\n"
                                  << std::flush;
            // Tested only after the checks, so the state left by the quitting step is checked as
            // well. A life cut off by the goal or the step limit does not count as a kill.
            if (outcome.quit) {
                killed = true;
                break;
            }
            if (result.gameSeconds >= goal || result.steps >= options.maxSteps) break;

            GameView view = viewOf(*simulator);
            result.targetsSeen += view.targets.size();
            for (const Target& t : view.targets) result.targetsNamed += t.press.empty() ? 0 : 1;
            // The player goes first. The monkey is asked only when the player has no line, so its
            // generator does not advance during the player's turns.
            if (std::optional<std::string> played = player.next()) {
                line = *played;
            } else {
                Step step = monkey.next(view);
                line = step.line;
            }
        }
        // Read before killGame, which destroys the simulator and the clock with it.
        clockAtKill = simulator->backend().clock().now();
        if (killed) ++result.kills;
        killGame(simulator);
    }

    qe::SettingsStore::closeShared();
    // Only games with at least one checked result get an entry, so the map stays free of zeros.
    for (int game = 1; game <= 6; ++game)
        if (contract.resultsChecked(game) > 0)
            result.resultsChecked[game] = static_cast<std::uint64_t>(contract.resultsChecked(game));
    result.gamesPlayed = static_cast<std::uint64_t>(player.gamesPlayed());
    result.lastLogLines.assign(logTail.begin(), logTail.end());
    qe::setLogSink(previousSink);
    // After a failure the temporary directory is left in place with the store as the failing step
    // left it.
    if (temporary && result.ok) fs::remove_all(data, ec);
    return result;
}

// Writes one simulator call per life, each fed its lines through a here-document, all on the same
// data directory. Life 2 thus starts from the store that life 1 left, as it did in the run.
std::string reproductionScript(const SoakResult& result, const SoakOptions& options, std::string_view simulator) {
    std::ostringstream s;
    s << "#!/bin/sh\n";
    s << "# Replays quillo-soak --seed " << options.seed << " (" << result.steps << " steps in " << result.lives.size()
      << (result.lives.size() == 1 ? " life" : " lives") << ") with quillo-sim.\n";
    if (!result.ok) s << "# Failure after the last line of the last life: " << result.failure << "\n";
    s << "# QUILLO_SIM picks another simulator; the data directory is printed and kept.\n";
    s << "sim=\"${QUILLO_SIM:-" << simulator << "}\"\n";
    s << "data=\"$(mktemp -d)\"\n";
    s << "echo \"data directory: $data\" >&2\n";
    // The start times are written as local time, so the replay needs the same zone to arrive at
    // the same instants.
    if (const char* tz = std::getenv("TZ")) s << "export TZ='" << tz << "'\n";
    for (std::size_t i = 0; i < result.lives.size(); ++i) {
        const Life& life = result.lives[i];
        const bool last = i + 1 == result.lives.size();
        s << "# life " << i + 1 << " of " << result.lives.size() << "\n";
        // The quoted 'QUILLO_EOF' keeps the shell from expanding anything in the script lines.
        // Each life but the last exits on a failing status, since later lives would otherwise
        // start from a different state.
        s << "\"$sim\" --data \"$data\" --time \"" << localTimeText(life.start) << "\" --seed " << life.seed
          << " - <<'QUILLO_EOF'" << (last ? "" : " || exit $?") << "\n";
        for (const std::string& line : life.lines) s << line << "\n";
        // After a `quit` nothing more runs in that process; the state is the data directory's.
        if (last && !result.ok && !(life.lines.size() > 0 && life.lines.back() == "quit"))
            s << "dump store\ndump tree\n";
        s << "QUILLO_EOF\n";
    }
    return s.str();
}

// Sorts the lines by their prefix: `life ` opens a new life, `fail ` sets the failure, and other
// lines belong to the life opened last. When the journal has no fail line, as after a crash, ok
// and failure keep the values the caller gave them.
bool readJournal(const fs::path& journal, SoakResult& into) {
    std::ifstream in(journal);
    if (!in) return false;
    into.lives.clear();
    into.steps = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("life ", 0) == 0) {
            Life life;
            // Both prefixes are five characters long, so substr(5) leaves just the payload, here
            // the seed and the start.
            std::istringstream words(line.substr(5));
            long long start = 0;
            words >> life.seed >> start;
            life.start = static_cast<std::time_t>(start);
            into.lives.push_back(std::move(life));
        } else if (line.rfind("fail ", 0) == 0) {
            into.ok = false;
            into.failure = line.substr(5);
        } else if (!into.lives.empty()) {
            // A script line before the first life has nowhere to go and is skipped without being
            // counted.
            into.lives.back().lines.push_back(line);
            ++into.steps;
        }
    }
    return true;
}

}  // namespace quillo::soak
