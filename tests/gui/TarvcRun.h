#pragma once

// tarvc run in the test's process, as the command line runs it.

#include "Tarvc.h"

#include <QtGlobal>

#include <sstream>
#include <string>
#include <vector>

namespace tarv::test {

// Whether tarvc succeeds with `args`; what it said on its error stream is logged when not.
inline bool Tarvc(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int exit = RunTarvc(args, out, err);
    if (exit != TarvcSuccess) {
        qWarning("tarvc failed: %s", err.str().c_str());
    }
    return exit == TarvcSuccess;
}

} // namespace tarv::test
