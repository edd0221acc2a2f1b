#include "app/run_services.h"

#include "platform/emulated/emulated_ads.h"
#include "platform/emulated/emulated_game_services.h"
#include "platform/emulated/emulated_review.h"
#include "platform/engine.h"
#include "platform/http/curl_http_client.h"
#include "platform/shared/dump_sections.h"
#include "platform/telemetry_poster.h"

namespace deflect {

RunServices::RunServices(Engine& engine, bool windowed) : engine_(engine) {
    gameServices_ = std::make_unique<EmulatedGameServices>(
        engine.config(), engine.dataDir(), answers_, calls_, [&engine] { return engine.Now(); });
    ads_ = std::make_unique<EmulatedAds>(engine, answers_, calls_, EmulatedAds::Options{windowed});
    review_ = std::make_unique<EmulatedReview>(engine, answers_, calls_);
    http_ = std::make_unique<CurlHttpClient>(answers_);
    telemetry_ =
        std::make_unique<TelemetryPoster>(engine.config().telemetry.endpoint, *http_, answers_);

    engine.onFrameStart = [this] { DeliverAnswers(); };
    DumpSections::Add("services", [this](Engine&) { return nlohmann::json(calls_.List()); });
    DumpSections::Add("telemetry", [this](Engine&) { return nlohmann::json(telemetry_->Posts()); });
}

RunServices::~RunServices() {
    Shutdown();
    DumpSections::Remove("services");
    DumpSections::Remove("telemetry");
    engine_.onFrameStart = nullptr;
}

GameServices& RunServices::gameServices() {
    return *gameServices_;
}

HttpClient& RunServices::http() {
    return *http_;
}

int RunServices::Shutdown() {
    return http_->Shutdown();
}

}  // namespace deflect
