#pragma once

// tarvc, the headless front end of the TARV Designer suite. The argument handling and the commands
// live here so that tests drive them without starting a process.

#include <iosfwd>
#include <span>
#include <string>

namespace tarv {

enum TTarvcExit {
    TarvcSuccess = 0,    // the job was done
    TarvcFailed = 1,     // the job failed; the message is on the error stream
    TarvcUsageError = 2, // the command line was wrong
};

// Runs tarvc with `args` (the arguments after the program name). Normal output goes to `out`,
// messages to `err`. Returns one of TTarvcExit.
int RunTarvc(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace tarv
