/*
 * Plays the user for code that asks through the prompt interface, following a script queued in
 * advance. Each override turns its arguments into a short text and passes it with a kind string to
 * `Take`, which logs the question and compares it with the front of `Script_`. On a match the
 * step's stored answer is handed back and the step removed; otherwise the mismatch goes into
 * `Unexpected` and the caller gets a fallback. Dialogs that edit a value store a function as their
 * answer, which is then run on what the dialog was given. After the run, `Report` combines the
 * mismatches with the steps still queued.
 */
#include "FakePrompts.h"

namespace tarv::test {

bool TFakePrompts::Take(const std::string& kind, const std::string& text, std::any* answer) {
    // Logged before the check, so `TextsOf` also returns questions the script did not expect.
    Asked.push_back({kind, text});
    // Only the front step is compared, and a mismatch leaves it queued. With Confirm then SaveName
    // scripted, a stray Error is recorded and a following Confirm still matches; asking SaveName
    // first fails and leaves both steps waiting.
    if (Script_.empty() || Script_.front().Kind != kind) {
        Unexpected.push_back(kind + " \"" + text + "\" while the script expected " +
                             (Script_.empty() ? std::string("nothing") : Script_.front().Kind));
        return false;
    }
    // The answer must be moved out before `pop_front` destroys the step. Message-only prompts pass
    // null because they have no result to read.
    if (answer != nullptr) {
        *answer = std::move(Script_.front().Answer);
    }
    Script_.pop_front();
    return true;
}

// Empty exactly when `Done()` is true, as it lists the same two containers.
std::string TFakePrompts::Report() const {
    std::string report;
    for (const std::string& line : Unexpected) {
        report += "unexpected: " + line + "\n";
    }
    for (const TStep& step : Script_) {
        report += "never asked: " + step.Kind + "\n";
    }
    return report;
}

std::vector<std::string> TFakePrompts::TextsOf(const std::string& kind) const {
    std::vector<std::string> texts;
    for (const TAsked& asked : Asked) {
        if (asked.Kind == kind) {
            texts.push_back(asked.Text);
        }
    }
    return texts;
}

// The kind must equal the string its `Expect...` method queues, and the template type must be
// exactly the type stored there, or `std::any_cast` throws.
bool TFakePrompts::Confirm(const std::string& question) {
    return Answer<bool>("Confirm", question, false);
}

bool TFakePrompts::AskSaveChanges(const std::string& fileName) {
    return Answer<bool>("SaveChanges", fileName, false);
}

std::optional<std::string> TFakePrompts::OpenProjectName(const std::string& folder) {
    return Answer<std::optional<std::string>>("OpenName", folder, std::nullopt);
}

std::optional<std::string> TFakePrompts::SaveProjectName(const std::string& folder) {
    return Answer<std::optional<std::string>>("SaveName", folder, std::nullopt);
}

std::optional<TChipSelection> TFakePrompts::ChooseChip(const TChipSelection& current) {
    return Answer<std::optional<TChipSelection>>("Chip", std::to_string(current.ChipIndex()),
                                                 std::nullopt);
}

// Encodes the settings shown as text: `EnabledBanks` 3 with the grid on and debug off gives "3
// grid".
std::optional<TProjectProperties> TFakePrompts::EditProperties(const TProjectProperties& current) {
    return Answer<std::optional<TProjectProperties>>("Properties",
                                                     std::to_string(current.EnabledBanks) +
                                                         (current.ShowGrid ? " grid" : "") +
                                                         (current.DebugOutput ? " debug" : ""),
                                                     std::nullopt);
}

// Writes caption=value pairs in index order, so captions A and B mapped to 2 and 0 contribute
// "A=2,B=0", with no comma after the last pair.
std::optional<std::array<int, WformsPerBank>>
TFakePrompts::MapWfSelect(const std::array<std::string, WformsPerBank>& captions,
                          const std::array<int, WformsPerBank>& map) {
    std::string text;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        text += captions[i] + "=" + std::to_string(map[i]) + (i + 1 < captions.size() ? "," : "");
    }
    return Answer<std::optional<std::array<int, WformsPerBank>>>("WfSelect", text, std::nullopt);
}

std::optional<std::string> TFakePrompts::TabLabel(const std::string& current) {
    return Answer<std::optional<std::string>>("TabLabel", current, std::nullopt);
}

std::optional<int> TFakePrompts::CopyDestination(const TCopyWformChoice& choice) {
    std::string text = choice.Label + ":";
    for (const std::string& dest : choice.Destinations) {
        text += " " + dest + ";";
    }
    return Answer<std::optional<int>>("CopyDestination", text, std::nullopt);
}

void TFakePrompts::ShowIdleError(const std::string& message) {
    Take("IdleError", message, nullptr);
}

void TFakePrompts::ShowError(const std::string& message) {
    Take("Error", message, nullptr);
}

void TFakePrompts::ShowAbout() {
    Take("About", {}, nullptr);
}

// The step captures `this`, so the object must stay in place while it is queued. The first visible
// caption match wins, whether or not the item is enabled, and the index counts hidden items and
// separators too, as `PopupMenu` callers expect.
TFakePrompts& TFakePrompts::ExpectPopupItem(std::string caption) {
    return ExpectPopup([this, caption = std::move(caption)](
                           std::span<const TPopupItem> items) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].Visible && items[i].Caption == caption) {
                return i;
            }
        }
        Unexpected.push_back("popup without a visible item \"" + caption + "\"");
        return std::nullopt;
    });
}

TFakePrompts& TFakePrompts::ExpectPopupClosed() {
    return ExpectPopup([](std::span<const TPopupItem>) { return std::optional<std::size_t>{}; });
}

// An unscripted question yields an empty function; testing it first avoids the exception that
// calling one throws.
std::optional<TClkConfig> TFakePrompts::EditClock(const TInterfaceConfig& config) {
    auto answer = Answer<TClockAnswer>("Clock", {}, nullptr);
    return answer ? answer(config) : std::nullopt;
}

std::optional<TAddrLinesConfig> TFakePrompts::EditAdrLines(const TAddrLinesConfig& current) {
    auto answer = Answer<TAdrAnswer>("AdrLines", {}, nullptr);
    return answer ? answer(current) : std::nullopt;
}

std::optional<TRdyLinesConfig> TFakePrompts::EditRdyLines(const TRdyLinesConfig& current) {
    auto answer = Answer<TRdyAnswer>("RdyLines", {}, nullptr);
    return answer ? answer(current) : std::nullopt;
}

// The kind is spelled "CtlLines", unlike the method name, and `TextsOf` needs that spelling.
std::optional<TCtrlLinesConfig> TFakePrompts::EditCtrlLines(const TCtrlLinesConfig& current) {
    auto answer = Answer<TCtlAnswer>("CtlLines", {}, nullptr);
    return answer ? answer(current) : std::nullopt;
}

// There is no cancel value in the return type, so an unscripted question returns the label
// unchanged.
std::string TFakePrompts::EditSlaveLabel(const std::string& current) {
    auto answer = Answer<TSlaveAnswer>("SlaveLabel", current, nullptr);
    return answer ? answer(current) : current;
}

std::optional<std::size_t> TFakePrompts::PopupMenu(std::span<const TPopupItem> items,
                                                   TScreenPos at) {
    // Copied because a span does not own its items and tests read them after the call. This
    // happens before the script is consulted, so even an unexpected menu is kept.
    LastPopup.assign(items.begin(), items.end());
    LastPopupAt = at;
    std::string text;
    for (const TPopupItem& item : items) {
        // The logged text skips hidden and captionless items: High, a hidden Low, a separator and
        // Edit become "High|Edit". The answer function still receives the full list.
        if (item.Visible && !item.Caption.empty()) {
            text += (text.empty() ? "" : "|") + item.Caption;
        }
    }
    auto answer = Answer<TPopupAnswer>("Popup", text, nullptr);
    return answer ? answer(items) : std::nullopt;
}

void TFakePrompts::ShowWarning(const std::string& text) {
    Take("Warning", text, nullptr);
}

void TFakePrompts::ShowMessage(const std::string& text) {
    Take("Message", text, nullptr);
}

// Off script the result is `TErrAnswer::Delete`, and `LastErrorUndo` is updated either way.
TErrAnswer TFakePrompts::ShowActPtError(const std::string& message, bool undoButton) {
    LastErrorUndo = undoButton;
    return Answer<TErrAnswer>("ActPtError", message, TErrAnswer::Delete);
}

std::optional<TStatSpecValues> TFakePrompts::EditDecision(const TStatSpecEdit& edit,
                                                          TScreenPos at) {
    LastDecisionAt = at;
    auto answer = Answer<TDecisionAnswer>("Decision", {}, nullptr);
    return answer ? answer(edit) : std::nullopt;
}

// Logs only the caption, but the answer function sees both the edit and the interface
// configuration.
std::optional<TStatePropsEdit> TFakePrompts::EditStateProps(const TStatePropsEdit& edit,
                                                            const TInterfaceConfig& config) {
    auto answer = Answer<TStatePropsAnswer>("StateProps", edit.Caption, nullptr);
    return answer ? answer(edit, config) : std::nullopt;
}

} // namespace tarv::test
