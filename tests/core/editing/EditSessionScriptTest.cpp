// Thousands of random editing sessions, the same ones in every run: each a script of presses,
// moves, releases, answers, menus, dialogs, Clear/Copy, undo by snapshot and bank switches, after
// each of which the model must hold what the editing rules promise (EditScript.h). The fuzz
// target fuzz_edit_session plays the same scripts from its own bytes.

#include "EditScript.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace tarv {
namespace {

TEST(EditSessionScripts, RandomSessionsKeepTheEditingRules) {
    std::mt19937 random(20261221);
    std::vector<std::uint8_t> script;
    for (int run = 0; run < 2500; ++run) {
        script.resize(16 + random() % 500);
        for (std::uint8_t& b : script) {
            b = static_cast<std::uint8_t>(random());
        }
        const fuzz::TEditScriptResult result = fuzz::RunEditScript(script);
        // EDIT_SCRIPT_DUMP=FILE keeps a failing script for build/tests/fuzz/fuzz_edit_session.
        if (!result.Ok && std::getenv("EDIT_SCRIPT_DUMP") != nullptr) {
            std::FILE* f = std::fopen(std::getenv("EDIT_SCRIPT_DUMP"), "wb");
            if (f != nullptr) {
                std::fwrite(script.data(), 1, script.size(), f);
                std::fclose(f);
            }
        }
        ASSERT_TRUE(result.Ok) << "script " << run << ", " << result.Failure;
    }
}

} // namespace
} // namespace tarv
