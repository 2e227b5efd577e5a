#pragma once

// A scripted TUserPrompts for the main window's tests: each question must be the next one the
// script expects, and is answered from it. Every question asked is written down with the text it
// showed; a question the script did not expect is written down as a failure and answered as if
// the user cancelled.

#include "UserPrompts.h"

#include <any>
#include <deque>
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

    // Every expected question was asked and nothing else.
    bool Done() const { return Script_.empty() && Unexpected.empty(); }
    // What went wrong, for the failure message.
    std::string Report() const;
    // The texts shown with the questions of `kind`, in order.
    std::vector<std::string> TextsOf(const std::string& kind) const;

    std::vector<TAsked> Asked;
    std::vector<std::string> Unexpected;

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
