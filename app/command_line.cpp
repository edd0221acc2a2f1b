/*
 * Turns argv into a CommandLine: a run with its options, a settings request, or help already
 * printed. ParseCommandLine registers the options with CLI11, which writes plain values straight
 * into RunOptions and text that needs converting into Texts; Finish then moves the latter over.
 * The words after "settings" are cut off before CLI11 parses and are sorted by SettingsWords
 * instead. Finish has to come last, because both CLI11 and SettingsWords may set the data folder
 * it resolves.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <CLI/CLI.hpp>

#include "platform/config/config.h"
#include "platform/culture/float_text.h"

namespace deflect {
namespace {

// Option values kept as text until Finish converts them; an empty string stands for an option that
// was not given.
struct Texts {
    std::string sceneFile, dataDir, configFile, scriptFile, clock, watch;
    std::string dumpFile, traceFile, screenshotFile;
};

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// As CLI11 expects of a validator, an empty result accepts the text and anything else is the error
// message; the validators below follow the same convention.
const CLI::Validator kIsoLocalTime(
    [](std::string& text) {
        return LocalClock::ParseIso(text) ? std::string()
                                          : "'" + text +
                                                "' is not a local time like "
                                                "2026-12-22T20:55:00";
    },
    "ISO-LOCAL-TIME");

const CLI::Validator kPositiveSeconds(
    [](std::string& text) {
        double value = 0;
        const auto [end, error] = FloatFromChars(text.data(), text.data() + text.size(), value);
        // The whole text has to be used up, so "1.5s" fails on its leftover "s"; the later tests
        // turn away zero, negative numbers, NaN and infinity.
        const bool ok = error == std::errc() && end == text.data() + text.size() && value > 0 &&
                        std::isfinite(value);
        return ok ? std::string() : "'" + text + "' is not a positive number of seconds";
    },
    "SECONDS");

// CLI11 would wrap "-1" round to a huge unsigned seed; only plain digits are a seed.
const CLI::Validator kSeed(
    [](std::string& text) {
        uint64_t value = 0;
        // The unsigned from_chars takes no sign and reports a value above 2^64-1 as out of range
        // instead of wrapping it; "12x" stops at "x" and fails the end test.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool ok = error == std::errc() && end == text.data() + text.size();
        return ok ? std::string() : "'" + text + "' is not a seed from 0 to 2^64-1";
    },
    "N");

const CLI::Validator kServerAddress(
    [](std::string& text) { return ServerAddressProblem(text); }, "URL");

void AddRunOptions(CLI::App& app, RunOptions& run, Texts& texts) {
    app.add_flag("--headless", run.headless, "No window: virtual clock, 60 frames a second");
    auto* scene = app.add_option("--scene", run.sceneName, "Scene to start in, by name");
    auto* sceneFile = app.add_option("--scene-file", texts.sceneFile, "Scene file to start in");
    scene->excludes(sceneFile);
    auto* watch = app.add_option("--watch", texts.watch,
                                 "Play a level's solution (scenes/solutions/) at its difficulty");
    // An exclusion holds both ways in CLI11, so at most one of --scene, --scene-file and --watch
    // gets through.
    watch->excludes(scene)->excludes(sceneFile);
    app.add_option("--platform", run.platform, "Platform identity")
        ->check(CLI::IsMember({"desktop", "android"}));
    app.add_option("--config", texts.configFile, "Configuration file (TOML)");
    app.add_option("--server", run.server, "Use deflect-server at URL for the game services")
        ->check(kServerAddress);
    app.add_option("--script", texts.scriptFile, "Script of timed input and checks")
        ->excludes(watch);
    app.add_option("--seconds", run.seconds, "Stop after this much real time")
        ->check(kPositiveSeconds);
    app.add_option("--seed", run.seed, "Seed of the random draws")->check(kSeed);
    app.add_option("--clock", texts.clock, "Local clock's starting point")->check(kIsoLocalTime);
    app.add_option("--dump", texts.dumpFile, "Write the state as JSON at exit");
    app.add_option("--trace", texts.traceFile, "Write every event as one JSON line");
    app.add_option("--screenshot", texts.screenshotFile, "Write the last frame as PNG");
}

// Also runs for a settings request. Looking up the default folder can throw, but that happens only
// when neither --data nor --watch was given, so those runs work without HOME.
void Finish(RunOptions& run, const Texts& texts, const GetEnv& getEnv) {
    run.sceneFile = texts.sceneFile;
    run.watchLevel = texts.watch;
    // A watch keeps off the player's own data unless told where to play.
    if (!texts.dataDir.empty())
        run.dataDir = texts.dataDir;
    else if (texts.watch.empty())
        run.dataDir = DefaultDataDir(getEnv);
    run.configFile = texts.configFile;
    run.scriptFile = texts.scriptFile;
    if (!texts.clock.empty()) run.clock = LocalClock::ParseIso(texts.clock);
    run.dumpFile = texts.dumpFile;
    run.traceFile = texts.traceFile;
    run.screenshotFile = texts.screenshotFile;
}

// Where the words after "settings" begin (argc when there is no "settings"): the first
// "settings" that is not the value of the option before it.
int SettingsWordsAt(const CLI::App& app, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "settings") return i + 1;
        if (!word.starts_with("--") || word.find('=') != std::string::npos) continue;
        const CLI::Option* option = app.get_option_no_throw(word);
        // For "--scene settings settings list" the option at 1 uses up word 2, the "settings" at 3
        // is the subcommand, and 4 is returned; a flag such as --headless expects no value and
        // skips nothing.
        if (option != nullptr && option->get_items_expected_min() > 0) ++i;
    }
    return argc;
}

// Takes "--data DIR" (or "--data=DIR") out of the settings words, wherever it stands; after
// "--" every word is taken as it is.
std::vector<std::string> SettingsWords(const std::vector<std::string>& given,
                                       std::string& dataDir) {
    constexpr std::string_view kData = "--data";
    std::vector<std::string> words;
    bool verbatim = false;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const std::string& word = given[i];
        if (verbatim) {
            words.push_back(word);
        } else if (word == "--") {
            // Only the first "--" is dropped: "set k string -- --data" becomes set, k, string,
            // --data.
            verbatim = true;
        } else if (word == kData) {
            if (++i == given.size()) throw UsageError("--data needs a folder");
            dataDir = given[i];
        } else if (word.starts_with(std::string(kData) + "=")) {
            // An empty value, as in "--data=", leaves the folder empty, and Finish then treats it
            // as not given.
            dataDir = word.substr(kData.size() + 1);
        } else {
            words.push_back(word);
        }
    }
    return words;
}

}  // namespace

std::filesystem::path DefaultDataDir(const GetEnv& getEnv) {
    const char* dataHome = getEnv("XDG_DATA_HOME");
    if (dataHome && *dataHome) return std::filesystem::path(dataHome) / "deflect";
    const char* home = getEnv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "deflect";
    throw UsageError("no data folder: give --data DIR, or set HOME or XDG_DATA_HOME");
}

CommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                             const GetEnv& getEnv) {
    CommandLine command;
    Texts texts;
    CLI::App app("deflect: a physics arcade game", "deflect");
    AddRunOptions(app, command.run, texts);
    app.add_option("--data", texts.dataDir, "Folder of the stored settings");

    CLI::App* settings =
        app.add_subcommand("settings",
                           "Read and edit the stored settings: [--data DIR] list | get KEY | "
                           "set KEY KIND VALUE | delete KEY | delete-all");
    // The settings words are not handed to CLI11, so a value may start with "-" ("-abc", "-inf").
    const int wordsAt = SettingsWordsAt(app, argc, argv);
    // For "deflect settings list", wordsAt is 2, which is also the number of argv entries CLI11
    // gets. Only a help word directly after "settings" is let through as one more.
    const bool askedForHelp = wordsAt < argc && (std::string_view(argv[wordsAt]) == "--help" ||
                                                 std::string_view(argv[wordsAt]) == "-h");
    try {
        app.parse(askedForHelp ? wordsAt + 1 : wordsAt, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so its handler has to stand before the general one.
        // Returning here skips Finish, so help needs no data folder.
        out << app.help();
        command.mode = CommandLine::Mode::Done;
        return command;
    } catch (const CLI::ParseError& error) {
        throw UsageError(OneLine(error.what()));
    }
    // wordsAt equals argc both when "settings" is absent and when it is the last word, so CLI11
    // has to tell the two apart; in the second case the list is empty.
    if (settings->parsed()) {
        command.mode = CommandLine::Mode::Settings;
        command.settingsArgs =
            SettingsWords(std::vector<std::string>(argv + wordsAt, argv + argc), texts.dataDir);
    }
    Finish(command.run, texts, getEnv);
    return command;
}

}  // namespace deflect
