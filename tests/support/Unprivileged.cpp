/*
 * Forks a child that gives up root where it has it and runs the job, then turns the child's exit
 * code back into the job's answer.
 */
#include "Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarv::test {

std::optional<bool> RunUnprivileged(const std::function<bool()>& job) {
    constexpr uid_t Nobody = 65534;
    const pid_t pid = ::fork();
    if (pid < 0) {
        return std::nullopt;
    }
    if (pid == 0) {
        // Groups must be dropped before setuid, because an ordinary user may not change them.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 ||
                                 ::setuid(Nobody) != 0 || ::geteuid() == 0)) {
            ::_exit(2);
        }
        bool result = false;
        try {
            result = job();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(result ? 1 : 0);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        return std::nullopt;
    }
    return WEXITSTATUS(status) == 1;
}

} // namespace tarv::test
