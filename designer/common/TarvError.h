#pragma once

#include <stdexcept>
#include <string>

namespace tarv {

// The one error type of the core. It carries the message the user is shown, word for word
// (for example "Clk Frequency Out of Range."); the GUI's event loop puts it in a message box.
class TTarvError : public std::runtime_error {
public:
    explicit TTarvError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace tarv
