/*
 * Carries out one settings command: the words are parsed into a Request, the store in the data
 * folder is opened, and the request is run against it. Results go to out as one tab-separated line
 * per setting; problems and the store's log lines go to err. Parsing finishes before the store is
 * opened, so words that make no request never touch stored data. The returned number tells the
 * outcomes apart.
 */
#include "app/settings_command.h"

#include <array>
#include <exception>
#include <optional>
#include <string_view>

#include "platform/log/log.h"
#include "platform/settings/setting_text.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"

namespace deflect {
namespace {

// Only get returns kNothingStored or kNothingOpens; delete does not check whether the key was
// there.
constexpr int kOk = 0;
constexpr int kNothingStored = 1;
constexpr int kBadArguments = 2;
constexpr int kStoreFailed = 3;
constexpr int kNothingOpens = 4;

enum class Verb { List, Get, Set, Delete, DeleteAll };

struct VerbForm {
    std::string_view name;
    Verb verb;
    // The exact number of words after the verb, so set takes three and "set k string" gets the
    // usage text.
    std::size_t operands;
    std::string_view usage;
};

// A new verb needs a row here, a case in Execute and a mention in the two messages of ParseRequest
// that spell out the names.
constexpr std::array<VerbForm, 5> kVerbs = {{
    {"list", Verb::List, 0, "list"},
    {"get", Verb::Get, 1, "get KEY"},
    {"set", Verb::Set, 3, "set KEY KIND VALUE"},
    {"delete", Verb::Delete, 1, "delete KEY"},
    {"delete-all", Verb::DeleteAll, 0, "delete-all"},
}};

// The kind and text matter only to Set; other verbs leave the defaults in place.
struct Request {
    Verb verb = Verb::List;
    std::string key;
    SettingKind kind = SettingKind::String;
    std::string text;
};

const VerbForm* FindVerb(std::string_view name) {
    for (const VerbForm& form : kVerbs) {
        if (form.name == name) return &form;
    }
    return nullptr;
}

// Keeps one setting per line whatever the key or value holds.
std::string Escaped(std::string_view text) {
    std::string escaped;
    // Escaping the backslash itself keeps results distinct: a real tab prints as \t, while a
    // backslash followed by a t prints as \\t.
    for (char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Fills problem and returns nothing when the words do not make a request.
std::optional<Request> ParseRequest(const std::vector<std::string>& args, std::string& problem) {
    if (args.empty()) {
        problem = "expected one of list, get, set, delete, delete-all";
        return std::nullopt;
    }
    const VerbForm* form = FindVerb(args[0]);
    if (form == nullptr) {
        problem = "unknown command '" + Escaped(args[0]) +
                  "'; expected list, get, set, delete or delete-all";
        return std::nullopt;
    }
    // Settles the length before args[1] to args[3] are read; "set k int 5" has four words, three
    // operands plus the verb.
    if (args.size() != form->operands + 1) {
        problem = "usage: settings " + std::string(form->usage);
        return std::nullopt;
    }
    Request request{form->verb, form->operands > 0 ? args[1] : "", SettingKind::String, ""};
    if (form->operands > 0 && request.key.empty()) {
        problem = "KEY must not be empty";
        return std::nullopt;
    }
    if (request.verb != Verb::Set) return request;
    std::optional<SettingKind> kind = ParseSettingKind(args[2]);
    if (!kind) {
        problem = "unknown kind '" + Escaped(args[2]) + "'; expected string, int, float or bool";
        return std::nullopt;
    }
    // The store gets the canonical text, not the word as typed.
    std::optional<std::string> text = CanonicalSettingText(*kind, args[3]);
    if (!text) {
        problem =
            "'" + Escaped(args[3]) + "' is not a valid " + std::string(SettingKindName(*kind));
        return std::nullopt;
    }
    request.kind = *kind;
    request.text = *text;
    return request;
}

void Print(std::ostream& out, const StoredSetting& setting) {
    out << Escaped(setting.key) << '\t' << SettingKindName(setting.kind) << '\t'
        << Escaped(setting.text) << '\n';
}

// A value that cannot be opened still makes the key present for the game, so it is named
// rather than passed over as nothing stored.
int PrintKey(SqliteSettingsStore& store, std::string_view key, std::ostream& out,
             std::ostream& err) {
    int status = kNothingStored;
    // No early exit: a key can be stored under more than one kind, and every match is printed.
    for (const StoredSetting& setting : store.List()) {
        if (setting.key != key) continue;
        Print(out, setting);
        status = kOk;
    }
    for (SettingKind kind : store.UnopenableKinds(key)) {
        err << "settings: the " << SettingKindName(kind) << " stored under '" << Escaped(key)
            << "' cannot be opened (damaged, or sealed under another key); the game reads "
               "its default\n";
        // One readable value keeps the status at 0 even if another kind cannot be opened; 4 means
        // that none could be read.
        if (status != kOk) status = kNothingOpens;
    }
    return status;
}

int Execute(const Request& request, SqliteSettingsStore& store, std::ostream& out,
            std::ostream& err) {
    switch (request.verb) {
        case Verb::List:
            for (const StoredSetting& setting : store.List()) Print(out, setting);
            return kOk;
        case Verb::Get:
            return PrintKey(store, request.key, out, err);
        case Verb::Set:
            store.WriteText(request.key, request.kind, request.text);
            return kOk;
        case Verb::Delete:
            store.DeleteKey(request.key);
            return kOk;
        case Verb::DeleteAll:
            store.DeleteAll();
            return kOk;
    }
    return kOk;
}

}  // namespace

int RunSettingsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                       std::ostream& out, std::ostream& err) {
    std::string problem;
    std::optional<Request> request = ParseRequest(args, problem);
    if (!request) {
        err << "settings: " << problem << '\n';
        return kBadArguments;
    }
    // What the store logs (a damaged file set aside, a write that did not reach the disk) is
    // the user's to know.
    const std::size_t logged = Log::Lines().size();
    const auto reportLog = [&] {
        // With 2 lines logged before and 5 now, indexes 2 to 4 are printed, so earlier lines are
        // not repeated.
        for (std::size_t i = logged; i < Log::Lines().size(); ++i) err << Log::Lines()[i] << '\n';
    };
    try {
        SqliteSettingsStore store(dataDir);
        int status = Execute(*request, store, out, err);
        reportLog();
        // A failed save need not throw, so this count overrides the status Execute returned: set
        // would otherwise end with 0 though its value was not saved.
        if (store.FailedSaves() > 0) status = kStoreFailed;
        return status;
    } catch (const std::exception& error) {
        reportLog();
        err << "settings: " << error.what() << '\n';
        return kStoreFailed;
    }
}

}  // namespace deflect
