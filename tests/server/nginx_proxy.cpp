/*
 * Runs a real nginx on a loopback port as a reverse proxy in front of the given server ports, for
 * as long as the object lives. The constructor picks a free port and has Start write a
 * configuration into the scratch folder, launch nginx and poll until it either exits or accepts a
 * connection. An early exit leads to another try on a new port, while running out of time throws.
 * The destructor stops the process and waits for it.
 */
#include "tests/server/nginx_proxy.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "tests/support/dump_reading.h"

namespace deflect::testing {
namespace {

using namespace std::chrono_literals;

// A bound, not a speed goal: nginx starts in milliseconds.
constexpr auto kStartBound = 20s;
constexpr int kTries = 5;

// A port no socket holds at this moment (another may take it before nginx does).
int FreePort() {
    // The address keeps port 0, so bind lets the kernel choose a free port and getsockname reads
    // back which one it was.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

bool Accepts(int port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

}  // namespace

NginxProxy::NginxProxy(const std::vector<int>& serverPorts) {
    // Start returns false only when nginx exited by itself, as it does when its port was taken
    // meanwhile, so each try asks for a new port.
    for (int attempt = 0; attempt < kTries; ++attempt)
        if (Start(FreePort(), serverPorts)) return;
    throw std::runtime_error("nginx did not start: " + ReadText(folder_ / "error.log"));
}

NginxProxy::~NginxProxy() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting reaps the child and makes sure nginx has ended before folder_ is destroyed, which
    // happens after this body.
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

bool NginxProxy::Start(int port, const std::vector<int>& serverPorts) {
    std::string upstream;
    for (const int server : serverPorts)
        upstream += fmt::format("        server 127.0.0.1:{};\n", server);
    const std::string dir = folder_.path().string();
    // Run by root, its workers would be nobody, who may not write the scratch folder.
    std::ofstream(folder_ / "nginx.conf") << fmt::format(
        R"(user root;
worker_processes 1;
pid {0}/nginx.pid;
error_log {0}/error.log;
events {{ worker_connections 1024; }}
http {{
    access_log off;
    client_body_temp_path {0}/body;
    proxy_temp_path {0}/proxy;
    fastcgi_temp_path {0}/fastcgi;
    uwsgi_temp_path {0}/uwsgi;
    scgi_temp_path {0}/scgi;
    client_max_body_size 300k;
    upstream deflect {{
{1}        keepalive 32;
    }}
    server {{
        listen 127.0.0.1:{2};
        proxy_http_version 1.1;
        proxy_set_header Connection "";
        proxy_set_header X-Real-IP $remote_addr;
        location / {{ proxy_pass http://deflect; }}
    }}
}}
)",
        dir, upstream, port);
    ::unlink((folder_ / "error.log").c_str());
    // With "daemon off" nginx stays in the foreground, so pid_ remains the process to signal and
    // wait for. The death signal stops it even if the test process dies without running the
    // destructor.
    pid_ = StartProgram({DEFLECT_SETPRIV, "--pdeathsig", "SIGTERM", DEFLECT_NGINX, "-p", dir, "-c",
                         dir + "/nginx.conf", "-g", "daemon off;"},
                        folder_ / "out", folder_ / "err");
    const auto end = std::chrono::steady_clock::now() + kStartBound;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is already reaped, so its number may be reused; -1 keeps the destructor
            // from signalling it.
            pid_ = -1;
            return false;
        }
        if (Accepts(port)) {
            port_ = port;
            return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    throw std::runtime_error("nginx did not listen: " + ReadText(folder_ / "error.log"));
}

}  // namespace deflect::testing
