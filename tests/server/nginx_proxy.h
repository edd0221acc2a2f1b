#pragma once
// Debian's nginx in front of servers on this machine, as docs/server.md sets it up (an upstream
// of the servers with kept-alive connections, the client's address passed on), on a free port
// of its own and plain HTTP: the tests need no certificate.

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/run_deflect.h"

namespace deflect::testing {

class NginxProxy {
public:
    explicit NginxProxy(const std::vector<int>& serverPorts);
    ~NginxProxy();
    NginxProxy(const NginxProxy&) = delete;
    NginxProxy& operator=(const NginxProxy&) = delete;

    int Port() const { return port_; }

private:
    // Starts nginx on `port`; false when the port was taken meanwhile.
    bool Start(int port, const std::vector<int>& serverPorts);

    ScratchDir folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace deflect::testing
