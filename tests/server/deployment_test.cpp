// The documented deployment: scripts/deploy-server.sh and scripts/failover-server.sh are the
// steps of docs/server.md word for word, and they work on a fresh machine (see
// deployment_sandbox.sh for what that machine is).

#include <unistd.h>

#include <filesystem>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {

const std::filesystem::path kSource = DEFLECT_SOURCE_DIR;

// The shell blocks of a part of the docs, in order.
std::vector<std::string> ShellBlocks(const std::string& text) {
    std::vector<std::string> blocks;
    // [\s\S] also matches line breaks, which a dot does not, and *? stops at the nearest closing
    // fence, so two blocks never merge into one. The iterators point to this regex, so it has to
    // outlive the loop.
    const std::regex block(R"(```sh\n([\s\S]*?)```)");
    for (auto found = std::sregex_iterator(text.begin(), text.end(), block);
         found != std::sregex_iterator(); ++found)
        blocks.push_back((*found)[1]);
    return blocks;
}

// Each block must appear whole, with its line breaks, after the end of the one before; the script
// may have lines of its own in between. A block found at 100 with 40 characters moves the next
// search to 140. A missing block leaves the position as it was, so the later ones are still
// checked and reported.
void ExpectInOrder(const std::vector<std::string>& blocks, const std::filesystem::path& script) {
    const std::string text = ReadText(script);
    size_t at = 0;
    for (const std::string& block : blocks) {
        const size_t found = text.find(block, at);
        EXPECT_NE(found, std::string::npos) << script.filename() << " lacks, after what it has of "
                                            << "the docs before it:\n"
                                            << block;
        if (found != std::string::npos) at = found + block.size();
    }
}

TEST(Deployment, TheScriptsAreTheDocsStepsWordForWord) {
    const std::string docs = ReadText(kSource / "docs/server.md");
    const size_t start = docs.find("## Deployment"), failover = docs.find("**Failover.**"),
                 end = docs.find("## How it grows");
    // The lengths below are unsigned differences, which would wrap around if the headings came in
    // another order.
    ASSERT_TRUE(start < failover && failover < end);
    const std::vector<std::string> deploy = ShellBlocks(docs.substr(start, failover - start));
    const std::vector<std::string> fail = ShellBlocks(docs.substr(failover, end - failover));
    // Without these counts, docs whose blocks are no longer recognized would pass, as there would
    // be nothing to compare.
    EXPECT_GE(deploy.size(), 7u);
    EXPECT_EQ(fail.size(), 1u);
    ExpectInOrder(deploy, kSource / "scripts/deploy-server.sh");
    ExpectInOrder(fail, kSource / "scripts/failover-server.sh");
}

TEST(Deployment, RunsOnAFreshMachineServesThroughNginxAndFailsOverLosingNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "the machine of its own needs root for its namespaces";
    const RunResult run =
        RunProgram({"/bin/bash", (kSource / "tests/server/deployment_sandbox.sh").string(),
                    kSource.string(), DEFLECT_SERVER_BINARY});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // The line break ends the match: "ok health" alone would also be found in "ok
    // health-after-failover", and hide that the first check never passed.
    for (const char* check :
         {"ok deployed", "ok health", "ok sign-up", "ok score", "ok page-shows-the-score",
          "ok saved-game", "ok metrics-kept-from-the-public", "ok metrics-on-the-machine",
          "ok both-servers-answered", "ok replica-streams-synchronously",
          "ok the-servers-role-cannot-drop", "ok jit-is-off", "ok ban", "ok unban",
          "ok failed-over", "ok health-after-failover", "ok sign-in-after-failover",
          "ok saved-game-after-failover", "ok score-after-failover"})
        EXPECT_THAT(run.out, ::testing::HasSubstr(std::string(check) + "\n")) << run.err;
}

}  // namespace
}  // namespace deflect::testing
