/*
 * Gives each review error a fixed text, a literal the caller never frees.
 */
#include "platform/services/review.h"

namespace deflect {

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
    // A value cast from outside the enum, such as 7, ends up here.
    return "invalid-request";
}

}  // namespace deflect
