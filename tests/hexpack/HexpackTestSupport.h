#pragma once

// Helpers of the HEXPACK tests: a scratch folder per test, running the program, and readers of
// Intel HEX, IIC and A51 written independently of the converter.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

namespace hexpack_test {

namespace fs = std::filesystem;

// The SDCC-built programs and their folder.
fs::path FirmwareDir();
std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& data);
bool ToolAvailable(const char* name);

// A memory image as the tests see it: -1 for an absent byte.
using TSparseImage = std::vector<int>;

// Reads Intel HEX with checksums verified; supports data, end and zero-base extended records.
TSparseImage ReadIntelHex(const std::string& text);

struct TIicBlock {
    unsigned Start;
    std::vector<std::uint8_t> Data;
};
struct TIicFile {
    std::vector<std::uint8_t> Header;
    std::vector<TIicBlock> Blocks;
    std::optional<TIicBlock> ReleaseReset; // the block whose length has bit 15 set
    std::size_t EndOffset = 0;             // where the reading stopped
};
// Reads an EEPROM image: the header (its length chosen by the first byte), then blocks from
// `blocksAt` (or straight after the header) up to the release-reset block or the end.
TIicFile ReadIic(const std::string& bytes, std::optional<std::size_t> blocksAt = std::nullopt);
// The blocks of an IIC or A51 file put into an image.
TSparseImage ImageOf(const std::vector<TIicBlock>& blocks);

struct TA51File {
    std::vector<std::string> Lines; // without their CR LF
    std::vector<TIicBlock> Blocks;
    bool EndMarker = false;
};
// Reads the A51 source: every line must end in CR LF; the blocks come from its db lines.
TA51File ReadA51(const std::string& text);

struct TRunResult {
    int ExitCode;
    std::string Out;
    std::string Err;
};

// A fresh, empty folder per test; the current directory while the test runs, so that the tests
// give HEXPACK short relative names.
class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    fs::path Dir;
    // Runs build/bin/HEXPACK in the scratch folder; with a file-size limit in bytes, a write past
    // it fails as on a full disk.
    TRunResult RunProgram(const std::vector<std::string>& args,
                          std::optional<rlim_t> fileSizeLimit = std::nullopt) const;
    struct TProgramOptions {
        fs::path Out = "/dev/null"; // standard output and error
        fs::path Err = "/dev/null";
        std::optional<rlim_t> FileSizeLimit;
    };
    // Starts the program in the scratch folder without waiting for it.
    pid_t StartProgram(const std::vector<std::string>& args, const TProgramOptions& options) const;
    // The exit code of a started program; -1 when a signal ended it.
    static int WaitForProgram(pid_t pid);
    // Runs the converter in-process.
    TRunResult RunInProcess(const std::vector<std::string>& args) const;
    void Put(const std::string& name, const std::string& data) const {
        WriteFile(Dir / name, data);
    }
    std::string Get(const std::string& name) const { return ReadFile(Dir / name); }
    bool Exists(const std::string& name) const { return fs::exists(Dir / name); }

private:
    fs::path Previous;
};

// Intel HEX text for data at `address` (records of up to 16 bytes) and the end record.
std::string HexRecords(unsigned address, const std::vector<std::uint8_t>& data);
std::string HexRecord(unsigned type, unsigned address, const std::vector<std::uint8_t>& data);

} // namespace hexpack_test
