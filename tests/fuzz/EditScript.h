#pragma once

// Random editing sessions for the fuzz target and the seeded test: bytes decoded into a script of
// what a user does in the waveform editor (presses found by the editor's hit-test, moves,
// releases, error-dialog answers, context menus with any item, the decision and state dialogs'
// OK with any selection, Clear and Copy waveform, undo by snapshot restore, bank and tab
// switches, the chip and line dialogs, compiling), played against a document as the editor
// widget plays it. After every completed action the model must hold what the editing rules
// promise.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tarv {
class TDesignDoc;
}

namespace tarv::fuzz {

struct TEditScriptResult {
    bool Ok = true;
    std::string Failure; // the broken rule and where, when not Ok
    int Actions = 0;     // actions played
};

// Plays the script. The first byte chooses the design started from; then one action after
// another until the bytes run out (at most `maxActions`). Stops at the first broken rule. When
// every rule held, `atEnd` is given the document the script left.
TEditScriptResult RunEditScript(std::span<const std::uint8_t> bytes, int maxActions = 400,
                                const std::function<void(TDesignDoc&)>& atEnd = {});

} // namespace tarv::fuzz
