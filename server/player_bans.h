#pragma once
// Banning a cheater: the player's best scores leave the rankings (kept aside, so an unban puts
// them back as they were), the counts ranks are read from follow, and the player's later scores
// are refused. Run by the schema's owner: it deletes best scores, which the server's role may not.

#include <string>

#include <pqxx/transaction_base>

namespace deflect::server {

enum class BanChange { Done, AlreadySo, NoSuchPlayer };

BanChange BanPlayer(pqxx::transaction_base& work, const std::string& playerId);
BanChange UnbanPlayer(pqxx::transaction_base& work, const std::string& playerId);

}  // namespace deflect::server
