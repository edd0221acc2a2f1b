/*
 * Creates the run's service clients, lends them to the engine's run context as raw pointers, and
 * takes them back on destruction. The backend named in the configuration decides between the
 * server client and the emulated one. Answers gather in one queue, which the onFrameStart hook
 * empties at the start of a frame, waiting for outstanding ones when a headless run uses the
 * server.
 */
#include "app/run_services.h"

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "app/http_backend.h"

#include "platform/automation/panels_section.h"
#include "platform/emulated/emulated_ads.h"
#include "platform/emulated/emulated_game_services.h"
#include "platform/emulated/emulated_review.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/server_services/server_game_services.h"
#include "platform/services/http_client.h"
#include "platform/services/telemetry_poster.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"

namespace deflect {
namespace {

// In the data folder, beside the game's own settings: the game's data reset leaves the account.
constexpr const char* kAccountFolder = "account";

}  // namespace

RunServices::RunServices(Engine& engine, bool windowed) : engine_(engine) {
    http_ = MakeHttpClient(answers_);
    if (engine.config().services.backend == "server") {
        account_ = std::make_unique<SqliteSettingsStore>(engine.dataDir() / kAccountFolder);
        auto server = std::make_unique<ServerGameServices>(engine.config(), *http_, *account_,
                                                           answers_, calls_);
        // Taken before the move empties the pointer; server_ stays null with the emulated backend,
        // which is how the frame hook tells the two apart.
        server_ = server.get();
        gameServices_ = std::move(server);
    } else {
        gameServices_ = std::make_unique<EmulatedGameServices>(
            engine.config(), engine.dataDir(), answers_, calls_, [&engine] { return engine.Now(); },
            &engine);
    }
    ads_ = std::make_unique<EmulatedAds>(engine, answers_, calls_, EmulatedAds::Options{windowed});
    review_ = std::make_unique<EmulatedReview>(engine, answers_, calls_);
    telemetry_ =
        std::make_unique<TelemetryPoster>(engine.config().telemetry.endpoint, *http_, answers_);

    engine.onFrameStart = [this, windowed] {
        if (server_ && !windowed)
            AwaitServerAnswers();
        else
            DeliverAnswers();
    };
    RunContext& run = engine.run();
    run.gameServices = gameServices_.get();
    run.ads = ads_.get();
    run.review = review_.get();
    run.telemetry = telemetry_.get();
    run.dumpSections["panels"] = ActivePanels;
    run.dumpSections["services"] = [this](Engine&) { return nlohmann::json(calls_.List()); };
    run.dumpSections["telemetry"] = [this](Engine&) { return nlohmann::json(telemetry_->Posts()); };
}

RunServices::~RunServices() {
    if (const int dropped = Shutdown(); dropped > 0)
        Log::Write(fmt::format("{} request(s) still on the network at exit were dropped", dropped));
    // The context and the hook point into this object, so both are cleared before its members are
    // destroyed; the engine must therefore still exist.
    engine_.run() = RunContext{};
    engine_.onFrameStart = nullptr;
}

EmulatedGameServices& RunServices::emulatedGameServices() {
    // A reference cast throws std::bad_cast when the client is of another type.
    return dynamic_cast<EmulatedGameServices&>(*gameServices_);
}

HttpClient& RunServices::http() {
    return *http_;
}

void RunServices::AwaitServerAnswers() {
    using Clock = std::chrono::steady_clock;
    // A snapshot: with 3 sent and 1 answered, the loop ends at 3 answers, even if delivering one
    // of them sends a fourth request. If the guard runs out first, the frame goes ahead without
    // the rest.
    const uint64_t due = server_->Sent();
    // A guard only: each request ends within the HTTP client's time-out.
    const auto end = Clock::now() + 2 * http_->Timeout();
    DeliverAnswers();
    while (server_->Answered() < due && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        DeliverAnswers();
    }
}

int RunServices::Shutdown() {
    return http_->Shutdown();
}

}  // namespace deflect
