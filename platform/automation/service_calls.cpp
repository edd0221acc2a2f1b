/*
 * Traces each call, then stores it; the move comes last because it empties the argument.
 */
#include "platform/automation/service_calls.h"

#include "platform/log/trace.h"

namespace deflect {

void ServiceCalls::Record(nlohmann::json call) {
    Trace::Emit("service", call);
    calls_.push_back(std::move(call));
}

}  // namespace deflect
