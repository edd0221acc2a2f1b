/*
 * Keeps the current review service in a function-local static. Constructing a service makes it
 * current and remembers the one it replaced; destroying it while it is still current puts that one
 * back, so nested services unwind in reverse order.
 */
#include "platform/review.h"

#include <utility>

namespace deflect {
namespace {
ReviewService*& CurrentService() {
    static ReviewService* current = nullptr;
    return current;
}
}  // namespace

ReviewService::ReviewService() : previous_(std::exchange(CurrentService(), this)) {}

ReviewService::~ReviewService() {
    if (CurrentService() == this) CurrentService() = previous_;
}

ReviewService* ReviewService::Current() {
    return CurrentService();
}

const char* ReviewErrorName(ReviewErrorCode error) {
    switch (error) {
        case ReviewErrorCode::NoError:
            return "no-error";
        case ReviewErrorCode::ServiceUnavailable:
            return "service-unavailable";
        case ReviewErrorCode::InvalidRequest:
            return "invalid-request";
        case ReviewErrorCode::AlreadyShowing:
            return "already-showing";
    }
    // A value the switch does not name reads as an invalid request.
    return "invalid-request";
}

}  // namespace deflect
