/*
 * Reduces each prompt to a kind name and a text and hands both to Take, through Answer where a
 * reply is due and directly for the plain messages. Take compares the kind with the front step of
 * Script_ and uses that step up only on a match. The kind strings here must equal those the Expect
 * methods queue. The type given to Answer must also be the one queued, since std::any_cast throws
 * for any other type.
 */
#include "FakePrompts.h"

namespace tarv::test {

bool TFakePrompts::Take(const std::string& kind, const std::string& text, std::any* answer) {
    // Recorded before the check, so TextsOf also returns the texts of refused questions.
    Asked.push_back({kind, text});
    // Only the kind is compared, not the text. A refused question leaves the front step in place:
    // with Confirm and Error queued, an early Error is refused, the next Confirm still matches,
    // and Error then waits at the front.
    if (Script_.empty() || Script_.front().Kind != kind) {
        Unexpected.push_back(kind + " \"" + text + "\" while the script expected " +
                             (Script_.empty() ? std::string("nothing") : Script_.front().Kind));
        return false;
    }
    // The answer has to be moved out before pop_front destroys the step.
    if (answer != nullptr) {
        *answer = std::move(Script_.front().Answer);
    }
    Script_.pop_front();
    return true;
}

// Gives an empty string exactly when Done() is true.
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

std::optional<TProjectProperties> TFakePrompts::EditProperties(const TProjectProperties& current) {
    return Answer<std::optional<TProjectProperties>>("Properties",
                                                     std::to_string(current.EnabledBanks) +
                                                         (current.ShowGrid ? " grid" : "") +
                                                         (current.DebugOutput ? " debug" : ""),
                                                     std::nullopt);
}

std::optional<std::array<int, WformsPerBank>>
TFakePrompts::MapWfSelect(const std::array<std::string, WformsPerBank>& captions,
                          const std::array<int, WformsPerBank>& map) {
    std::string text;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // Captions A and B mapped to 1 and 0 give "A=1,B=0", with no comma after the last.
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
        // Label W1 with destinations X and Y gives "W1: X; Y;".
        text += " " + dest + ";";
    }
    return Answer<std::optional<int>>("CopyDestination", text, std::nullopt);
}

void TFakePrompts::ShowIdleError(const std::string& message) {
    // The result can be dropped because a refused message stays in Unexpected and makes Done()
    // false.
    Take("IdleError", message, nullptr);
}

void TFakePrompts::ShowError(const std::string& message) {
    Take("Error", message, nullptr);
}

void TFakePrompts::ShowAbout() {
    Take("About", {}, nullptr);
}

} // namespace tarv::test
