#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace engine::test {

// What a child process run by RunUnprivileged reported.
struct UnprivilegedRun {
    std::string output;   // what the body returned, or how it failed
    std::string skipped;  // why the body could not run at all; empty when it ran
};

// Runs `body` in a child process that file rights apply to, and returns what it returned. Root reads
// mode-000 files and writes in read-only folders, so under root the child becomes the user nobody;
// anyone else runs it as themselves. `folder` must be reachable by that user. The child only reports
// through its result: assertions belong to the caller.
inline UnprivilegedRun RunUnprivileged(const std::filesystem::path& folder,
                                       const std::function<std::string()>& body) {
    constexpr char Skip = '\x01';
    constexpr uid_t Nobody = 65534;
    int channel[2];
    if (::pipe(channel) != 0) return {"", std::string("cannot make a pipe: ") + std::strerror(errno)};
    const pid_t child = ::fork();
    if (child == -1) return {"", std::string("cannot fork: ") + std::strerror(errno)};
    if (child == 0) {
        ::close(channel[0]);
        std::string result;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
            result = Skip + std::string("root cannot become the user nobody here: ") + std::strerror(errno);
        } else if (::access(folder.c_str(), R_OK | X_OK) != 0) {
            result = Skip + ("the unprivileged user cannot reach '" + folder.string() +
                             "': " + std::strerror(errno));
        } else {
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("body threw: ") + e.what();
            }
        }
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t written = ::write(channel[1], result.data() + done, result.size() - done);
            if (written <= 0) break;
            done += static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        output += "\nchild ended with status " + std::to_string(status);
    if (!output.empty() && output.front() == Skip) return {"", output.substr(1)};
    return {output, ""};
}

}  // namespace engine::test
