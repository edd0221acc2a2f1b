/*
 * Maps the enum values of the game-services client to string literals. The functions share no
 * state and never return null: a value outside the named enumerators also gets one of the listed
 * texts. The literals last as long as the program, so a caller may keep the pointer and never
 * frees it. The switches have no default case, which lets a compiler that checks enum switches
 * report an enumerator added without a text.
 */
#include "platform/services/game_services.h"

namespace deflect {

const char* ServiceStatusName(ServiceStatus status) {
    switch (status) {
        case ServiceStatus::Success:
            return "success";
        case ServiceStatus::SuccessWithStaleData:
            return "success-with-stale-data";
        case ServiceStatus::SignInRequired:
            return "sign-in-required";
        case ServiceStatus::Canceled:
            return "canceled";
        case ServiceStatus::NetworkError:
            return "network-error";
        case ServiceStatus::Timeout:
            return "timeout";
        case ServiceStatus::AuthenticationError:
            return "authentication-error";
        case ServiceStatus::NotFound:
            return "not-found";
        case ServiceStatus::InternalError:
            return "internal-error";
    }
    // Reached only by a value that is no enumerator, such as one cast from 99; it reads as an
    // error, never as a success.
    return "internal-error";
}

const char* DataSourceName(DataSource source) {
    return source == DataSource::NetworkOnly ? "network-only" : "cache-or-network";
}

const char* ConflictPolicyName(ConflictPolicy policy) {
    switch (policy) {
        case ConflictPolicy::LastKnownGood:
            return "last-known-good";
        case ConflictPolicy::LongestPlaytime:
            return "longest-playtime";
        case ConflictPolicy::MostRecentlySaved:
            return "most-recently-saved";
    }
    return "last-known-good";
}

const char* LeaderboardStartName(LeaderboardStart start) {
    return start == LeaderboardStart::PlayerCentered ? "player-centered" : "top-scores";
}

const char* LeaderboardSpanName(LeaderboardSpan span) {
    switch (span) {
        case LeaderboardSpan::Daily:
            return "daily";
        case LeaderboardSpan::Weekly:
            return "weekly";
        case LeaderboardSpan::AllTime:
            return "all-time";
    }
    return "all-time";
}

const char* LeaderboardCollectionName(LeaderboardCollection collection) {
    return collection == LeaderboardCollection::Social ? "social" : "public";
}

}  // namespace deflect
