#pragma once
// The phone's in-app review service: ask in advance for the information its review screen needs,
// then launch that screen with it. Each call returns an operation that the service completes on
// the frame thread, at the start of a later frame; a timed sequence waits for `isDone`. Whether
// the review screen appears at all is the service's own decision.

#include <cstdint>
#include <memory>
#include <optional>

namespace deflect {

enum class ReviewErrorCode { NoError, ServiceUnavailable, InvalidRequest, AlreadyShowing };

// What a launch needs; one request's information serves one launch.
struct ReviewInfo {
    uint64_t id = 0;
};

struct ReviewRequestOperation {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> result;  // set when done with no error
};

struct ReviewLaunchOperation {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;

    virtual std::shared_ptr<ReviewRequestOperation> RequestReviewFlow() = 0;
    // Done when the review screen is closed, or at once when it cannot be shown.
    virtual std::shared_ptr<ReviewLaunchOperation> LaunchReviewFlow(ReviewInfo info) = 0;
};

const char* ReviewErrorName(ReviewErrorCode error);

}  // namespace deflect
