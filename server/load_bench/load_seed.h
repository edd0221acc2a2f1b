#pragma once
// The crowd a load run plays against: many players with a best score each on one leaderboard, in
// every span, written straight into the database (as many years of play would have left them).

#include <string>

namespace deflect::server {

// `count` players, each with one score (most of a few hundred points, a long tail up to a few
// hundred thousand) as today's, this week's and their all-time best, and the counts ranks read.
void SeedScores(const std::string& database, const std::string& leaderboard, int count);

}  // namespace deflect::server
