#pragma once

// Running a piece of a test as an ordinary user, so that file permissions bind it even when the
// tests run as the superuser (as CI does).

#include <functional>
#include <optional>

namespace tarv::test {

// Runs `job` in a child process which, when this process is the superuser, first becomes the
// unprivileged user "nobody" (user and group 65534). Returns what `job` returned, or no value
// when the child could not give up its privileges or did not end normally. Whatever the job
// needs (paths, data) should be made before the call; it cannot report test failures itself.
std::optional<bool> RunUnprivileged(const std::function<bool()>& job);

} // namespace tarv::test
