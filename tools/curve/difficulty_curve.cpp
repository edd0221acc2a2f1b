/*
 * Measures the curve by playing seeded tries in forked child processes and adding up their counts.
 * MeasureCurve cuts the tries into jobs, keeps a limited number of children running, and adds each
 * one's answer to its scene's row. Start forks a child, which runs PlayTries and writes five
 * numbers or an error text down a pipe; ReadAll fetches that once the child has exited. CurveTable
 * then turns the finished rows into Markdown.
 */
#include "tools/curve/difficulty_curve.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

namespace deflect {
namespace {

// A share of one scene's tries at one difficulty; a long level's tries spread over several.
struct Job {
    // An index into MeasureCurve's rows, which stand in the order of the scenes asked for.
    size_t row;
    int32_t difficulty;
    int first, count;  // tries first to first + count - 1
};
constexpr int kTriesPerJob = 8;

// Runs in the child. A try's seed depends only on its number k, so the way tries are cut into jobs
// does not change which seeds are played.
CurveCell PlayTries(const std::string& scene, const Job& job, const CurveOptions& options) {
    CurveCell cell;
    HumanTry attempt{.scene = scene,
                     .difficulty = job.difficulty,
                     .surviveSeconds = options.surviveSeconds,
                     .dataRoot = options.dataRoot};
    for (int k = job.first; k < job.first + job.count; ++k) {
        attempt.seed = options.seed + static_cast<uint64_t>(k);
        const HumanRun run = PlayHuman(attempt, options.human);
        ++cell.tries;
        if (run.outcome == HumanOutcome::Survived) ++cell.made;
        // A run that died or ran out of time counts in tries alone.
        if (run.outcome != HumanOutcome::Cleared) continue;
        ++cell.made;
        // Each comparison adds 0 or 1. A clear with some other grade would count in made only, so
        // a, b and c need not add up to made.
        cell.a += run.grade == "A";
        cell.b += run.grade == "B";
        cell.c += run.grade == "C";
    }
    return cell;
}

// A child process that plays a job's tries and writes its counts (or what went wrong) down a
// pipe.
struct Child {
    pid_t pid;
    int pipe;
    Job job;
};

Child Start(const Job& job, const std::string& scene, const CurveOptions& options) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("deflect-curve: no pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("deflect-curve: cannot fork");
    if (pid == 0) {
        // A child ends with the command that started it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::close(ends[0]);
        std::string answer;
        int status = 0;
        // A failure becomes the answer's text with exit status 1, which MeasureCurve turns back
        // into an exception in the parent.
        try {
            const CurveCell cell = PlayTries(scene, job, options);
            answer = fmt::format("{} {} {} {} {}", cell.tries, cell.made, cell.a, cell.b, cell.c);
        } catch (const std::exception& error) {
            answer = error.what();
            status = 1;
        }
        // The _exit that follows skips the exit handlers and stream buffers copied from the
        // parent, so that its pending output is not written twice.
        [[maybe_unused]] const ssize_t written = ::write(ends[1], answer.data(), answer.size());
        ::_exit(status);
    }
    ::close(ends[1]);
    // The parent has closed its own copy of the write end by now; with it open, ReadAll would
    // never reach the end of the pipe.
    return {pid, ends[0], job};
}

// Reads until the pipe ends or fails, then closes the descriptor, so call it once for each child.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(fd);
    return text;
}

}  // namespace

std::vector<CurveRow> MeasureCurve(const CurveOptions& options) {
    std::vector<CurveRow> rows;
    std::vector<Job> jobs;
    for (size_t i = 0; i < options.scenes.size(); ++i) {
        rows.push_back({options.scenes[i], {}, {}});
        for (int first = 0; first < options.tries; first += kTriesPerJob) {
            // The last job takes what remains: 20 tries make jobs of 8, 8 and 4, starting at tries
            // 0, 8 and 16.
            const int count = std::min(kTriesPerJob, options.tries - first);
            if (options.easy) jobs.push_back({i, kEasy, first, count});
            if (options.hard) jobs.push_back({i, kHard, first, count});
        }
    }
    std::map<pid_t, Child> running;
    std::string failure;
    size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        // Fills the free places before waiting. The max keeps a job count of 0 from starting
        // nothing and looping forever.
        while (next < jobs.size() && static_cast<int>(running.size()) < std::max(options.jobs, 1)) {
            const Child child = Start(jobs[next], rows[jobs[next].row].scene, options);
            running.emplace(child.pid, child);
            ++next;
        }
        // Each answer is a few words, well within a pipe's buffer: reading after the exit is
        // safe.
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, 0);
        const auto it = running.find(done);
        if (it == running.end()) continue;
        const Child child = it->second;
        running.erase(it);
        const std::string answer = ReadAll(child.pipe);
        CurveRow& row = rows[child.job.row];
        // A child killed by a signal usually leaves no answer, hence the stand-by text. The loop
        // goes on after a failure, so every child is waited for before the throw below; of several
        // failures the last is reported.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            failure =
                fmt::format("{}: {}", row.scene, answer.empty() ? "the tries crashed" : answer);
            continue;
        }
        CurveCell part;
        // The order must match the one Start writes.
        std::istringstream(answer) >> part.tries >> part.made >> part.a >> part.b >> part.c;
        // Children finish in any order, which does not matter because the counts are only added
        // up.
        CurveCell& cell = child.job.difficulty == kEasy ? row.easy : row.hard;
        cell.tries += part.tries;
        cell.made += part.made;
        cell.a += part.a;
        cell.b += part.b;
        cell.c += part.c;
    }
    if (!failure.empty()) throw std::runtime_error(failure);
    return rows;
}

std::string CurveTable(const std::vector<CurveRow>& rows) {
    const auto percent = [](const CurveCell& cell, int count) {
        return fmt::format("{:.0f}", 100 * cell.Share(count));
    };
    std::string table =
        "| level | Easy: clear % | A % | B % | C % | Hard: clear % | A % | B % | C % |\n"
        "|---|---|---|---|---|---|---|---|---|\n";
    for (const CurveRow& row : rows) {
        const bool graded = row.scene.starts_with("Level_");
        const auto cells = [&](const CurveCell& cell) -> std::string {
            // Three separators make four empty cells, so the row keeps the header's nine columns.
            if (cell.tries == 0) return " | | | ";  // not played at this difficulty
            if (!graded) return fmt::format("{} | | | ", percent(cell, cell.made));
            return fmt::format("{} | {} | {} | {}", percent(cell, cell.made), percent(cell, cell.a),
                               percent(cell, cell.b), percent(cell, cell.c));
        };
        table += fmt::format("| {} | {} | {} |\n", row.scene, cells(row.easy), cells(row.hard));
    }
    return table;
}

}  // namespace deflect
