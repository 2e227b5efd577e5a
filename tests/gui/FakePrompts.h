#pragma once

// A scripted TUserPrompts for the main window's tests: each question must be the next one the
// script expects, and is answered from it. Every question asked is written down with the text it
// showed; a question the script did not expect is written down as a failure and answered as if
// the user cancelled.

#include "UserPrompts.h"

#include <any>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tarv::test {

class TFakePrompts : public TUserPrompts {
public:
    struct TAsked {
        std::string Kind;
        std::string Text; // what the question showed: its text, a file name, a folder, ...
    };

    TFakePrompts& ExpectConfirm(bool ok) { return Expect("Confirm", ok); }
    TFakePrompts& ExpectSaveChanges(bool save) { return Expect("SaveChanges", save); }
    TFakePrompts& ExpectOpenName(std::optional<std::string> path) {
        return Expect("OpenName", std::move(path));
    }
    TFakePrompts& ExpectSaveName(std::optional<std::string> path) {
        return Expect("SaveName", std::move(path));
    }
    TFakePrompts& ExpectChip(std::optional<TChipSelection> chip) { return Expect("Chip", chip); }
    TFakePrompts& ExpectProperties(std::optional<TProjectProperties> props) {
        return Expect("Properties", props);
    }
    TFakePrompts& ExpectWfSelect(std::optional<std::array<int, WformsPerBank>> map) {
        return Expect("WfSelect", map);
    }
    TFakePrompts& ExpectTabLabel(std::optional<std::string> text) {
        return Expect("TabLabel", std::move(text));
    }
    TFakePrompts& ExpectCopyDestination(std::optional<int> position) {
        return Expect("CopyDestination", position);
    }
    TFakePrompts& ExpectIdleError() { return Expect("IdleError", {}); }
    TFakePrompts& ExpectError() { return Expect("Error", {}); }
    TFakePrompts& ExpectAbout() { return Expect("About", {}); }

    // The dialogs that edit a value answer with a function of what they were shown: return the
    // edited value for OK, none for Cancel.
    using TClockAnswer = std::function<std::optional<TClkConfig>(const TInterfaceConfig&)>;
    using TAdrAnswer = std::function<std::optional<TAddrLinesConfig>(const TAddrLinesConfig&)>;
    using TRdyAnswer = std::function<std::optional<TRdyLinesConfig>(const TRdyLinesConfig&)>;
    using TCtlAnswer = std::function<std::optional<TCtrlLinesConfig>(const TCtrlLinesConfig&)>;
    using TSlaveAnswer = std::function<std::string(const std::string&)>;
    using TPopupAnswer = std::function<std::optional<std::size_t>(std::span<const TPopupItem>)>;
    using TDecisionAnswer = std::function<std::optional<TStatSpecValues>(const TStatSpecEdit&)>;
    using TStatePropsAnswer = std::function<std::optional<TStatePropsEdit>(
        const TStatePropsEdit&, const TInterfaceConfig&)>;

    TFakePrompts& ExpectClock(TClockAnswer answer) { return Expect("Clock", std::move(answer)); }
    TFakePrompts& ExpectAdrLines(TAdrAnswer answer) {
        return Expect("AdrLines", std::move(answer));
    }
    TFakePrompts& ExpectRdyLines(TRdyAnswer answer) {
        return Expect("RdyLines", std::move(answer));
    }
    TFakePrompts& ExpectCtlLines(TCtlAnswer answer) {
        return Expect("CtlLines", std::move(answer));
    }
    TFakePrompts& ExpectSlaveLabel(TSlaveAnswer answer) {
        return Expect("SlaveLabel", std::move(answer));
    }
    TFakePrompts& ExpectPopup(TPopupAnswer answer) { return Expect("Popup", std::move(answer)); }
    // A popup menu answered by choosing the visible item with this caption (none when it has no
    // such item, which is then written down as unexpected).
    TFakePrompts& ExpectPopupItem(std::string caption);
    // A popup menu closed without a choice.
    TFakePrompts& ExpectPopupClosed();
    TFakePrompts& ExpectWarning() { return Expect("Warning", {}); }
    TFakePrompts& ExpectMessage() { return Expect("Message", {}); }
    TFakePrompts& ExpectActPtError(TErrAnswer answer) { return Expect("ActPtError", answer); }
    TFakePrompts& ExpectDecision(TDecisionAnswer answer) {
        return Expect("Decision", std::move(answer));
    }
    TFakePrompts& ExpectStateProps(TStatePropsAnswer answer) {
        return Expect("StateProps", std::move(answer));
    }

    // Every expected question was asked and nothing else.
    bool Done() const { return Script_.empty() && Unexpected.empty(); }
    // What went wrong, for the failure message.
    std::string Report() const;
    // The texts shown with the questions of `kind`, in order.
    std::vector<std::string> TextsOf(const std::string& kind) const;

    std::vector<TAsked> Asked;
    std::vector<std::string> Unexpected;
    // The items of the last popup menu shown, and where; whether the last error dialog offered
    // Undo; where the last decision dialog opened.
    std::vector<TPopupItem> LastPopup;
    TScreenPos LastPopupAt;
    bool LastErrorUndo = false;
    TScreenPos LastDecisionAt;

    bool Confirm(const std::string& question) override;
    bool AskSaveChanges(const std::string& fileName) override;
    std::optional<std::string> OpenProjectName(const std::string& folder) override;
    std::optional<std::string> SaveProjectName(const std::string& folder) override;
    std::optional<TChipSelection> ChooseChip(const TChipSelection& current) override;
    std::optional<TProjectProperties> EditProperties(const TProjectProperties& current) override;
    std::optional<std::array<int, WformsPerBank>>
    MapWfSelect(const std::array<std::string, WformsPerBank>& captions,
                const std::array<int, WformsPerBank>& map) override;
    std::optional<std::string> TabLabel(const std::string& current) override;
    std::optional<int> CopyDestination(const TCopyWformChoice& choice) override;
    void ShowIdleError(const std::string& message) override;
    void ShowError(const std::string& message) override;
    void ShowAbout() override;
    std::optional<TClkConfig> EditClock(const TInterfaceConfig& config) override;
    std::optional<TAddrLinesConfig> EditAdrLines(const TAddrLinesConfig& current) override;
    std::optional<TRdyLinesConfig> EditRdyLines(const TRdyLinesConfig& current) override;
    std::optional<TCtrlLinesConfig> EditCtrlLines(const TCtrlLinesConfig& current) override;
    std::string EditSlaveLabel(const std::string& current) override;
    std::optional<std::size_t> PopupMenu(std::span<const TPopupItem> items, TScreenPos at) override;
    void ShowWarning(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    TErrAnswer ShowActPtError(const std::string& message, bool undoButton) override;
    std::optional<TStatSpecValues> EditDecision(const TStatSpecEdit& edit, TScreenPos at) override;
    std::optional<TStatePropsEdit> EditStateProps(const TStatePropsEdit& edit,
                                                  const TInterfaceConfig& config) override;

private:
    struct TStep {
        std::string Kind;
        std::any Answer;
    };
    TFakePrompts& Expect(std::string kind, std::any answer) {
        Script_.push_back({std::move(kind), std::move(answer)});
        return *this;
    }
    // Writes the question down and takes the script's answer for it into `answer` (may be
    // null), when it is the expected one; false otherwise.
    bool Take(const std::string& kind, const std::string& text, std::any* answer);
    template <typename T> T Answer(const std::string& kind, const std::string& text, T fallback) {
        std::any answer;
        return Take(kind, text, &answer) ? std::any_cast<T>(std::move(answer)) : fallback;
    }

    std::deque<TStep> Script_;
};

} // namespace tarv::test
