#pragma once
// A request the server will not carry out, with the status and the reason it answers. Handlers
// throw it; nothing has been written when they do (their transaction is not committed).

#include <stdexcept>
#include <string>

namespace deflect::server {

class Refusal : public std::runtime_error {
public:
    Refusal(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status(status), code(std::move(code)) {}

    int status;
    std::string code;  // a short machine-readable name: "bad-score", "unknown-token", ...
};

}  // namespace deflect::server
