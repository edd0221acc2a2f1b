#pragma once
// The record of calls made to the emulated phone services, for the dump's "services" list: each
// call in order as {"op": ..., arguments}, traced as it is made. Services that share one record
// keep one order between them.

#include <vector>

#include <nlohmann/json.hpp>

namespace deflect {

class ServiceCalls {
public:
    void Record(nlohmann::json call);
    const std::vector<nlohmann::json>& List() const { return calls_; }

private:
    std::vector<nlohmann::json> calls_;
};

}  // namespace deflect
