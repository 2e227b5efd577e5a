// Fuzz target of the waveform editing core: any bytes as a script of what a user does in the
// editor (see EditScript.h). A broken editing rule is a finding; a design left by the script must
// compile and write a project file that reads back as the same project.

#include "EditScript.h"
#include "FuzzChecks.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tarv::fuzz::TEditScriptResult result = tarv::fuzz::RunEditScript(
        std::span<const std::uint8_t>(data, size), 400, tarv::fuzz::CheckCompileAndReadBack);
    if (!result.Ok) {
        tarv::fuzz::Finding(result.Failure);
    }
    return 0;
}
