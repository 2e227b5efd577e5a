// The generated sources judged by a real 8051 compiler: both templates, one bank and eight,
// binary and tri-state CTL lines, for hand-filled images and for designed projects compiled by the
// waveform compiler, compiled with SDCC against the firmware headers of tests/firmware/include.

#include "DesignDoc.h"
#include "SampleDesign.h"
#include "SourceGenerator.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace tarv {
namespace {

namespace fs = std::filesystem;

// Runs `command` through the shell; returns its exit status and output.
int RunCommand(const std::string& command, std::string& output) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"), ::pclose);
    if (!pipe) {
        // -1 cannot be confused with an exit status, which lies between 0 and 255.
        return -1;
    }
    std::array<char, 4096> buffer{};
    size_t n;
    // Reads to the end of the output before closing; a command with more output than the pipe
    // holds would otherwise block or be cut off.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
        output.append(buffer.data(), n);
    }
    // release() takes the stream away from the unique_ptr, so it is closed once and its status can
    // be read here. A command ended by a signal has no exit status and gives -1.
    const int status = ::pclose(pipe.release());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The shell reports a command it cannot find with status 127, so a missing sdcc gives false just
// like one that fails.
bool HaveSdcc() {
    std::string output;
    return RunCommand("sdcc --version", output) == 0;
}

struct TFirmwareCase {
    const char* Name;
    uint32_t Family;
    uint8_t Banks;
    bool Tristate;
    bool Compiled = false; // a designed project through the compiler, not a hand-filled image
};

// An image whose every descriptor and flow byte differs, so that each array is filled.
std::unique_ptr<DataImage> FirmwareImage(const TFirmwareCase& c) {
    if (c.Compiled) {
        TDesignDoc doc;
        BuildSampleDesign(
            doc, {.Banks = c.Banks, .ChipIndex = c.Family != 0 ? 4 : 2, .Tristatable = c.Tristate});
        // A failed compilation is recorded without stopping, since ASSERT_TRUE cannot be used in a
        // function that returns a value. The test then counts as failed and keeps its folder.
        EXPECT_TRUE(doc.CompileImage().Ok());
        return std::make_unique<DataImage>(doc.Image());
    }
    auto image = test::RynImage();
    TARV_SetU32(image->ChipFamily, c.Family);
    image->EnabledBanks = c.Banks;
    image->InitData[InitCtlOutCfg] = c.Tristate ? 0x80 : 0x00;
    // Bank 0 keeps the contents from RynImage; the others are filled whether or not they are
    // enabled.
    for (unsigned b = 1; b < ImageBankCount; ++b) {
        auto* bytes = reinterpret_cast<uint8_t*>(&image->BankImage[b]);
        // 164 is the 128 waveform bytes plus the 36 flow state bytes of a bank. Being below 256,
        // it lets no value repeat within a bank, even where the sum wraps: byte 163 of bank 7 is
        // 217 + 163 = 380, stored as 124.
        for (unsigned i = 0; i < 164; ++i) {
            bytes[i] = uint8_t(b * 31 + i);
        }
    }
    return image;
}

class FirmwareCompile : public ::testing::TestWithParam<TFirmwareCase> {};

TEST_P(FirmwareCompile, SdccCompilesTheGeneratedSource) {
    if (!HaveSdcc()) {
        GTEST_SKIP() << "sdcc is not installed";
    }
    const TFirmwareCase& c = GetParam();
    // The process id and case name keep test processes running at the same time out of each
    // other's folders.
    const fs::path dir =
        fs::temp_directory_path() / ("tarv_fw_" + std::to_string(::getpid()) + "_" + c.Name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path source = dir / "TARV.c";
    ASSERT_TRUE(WriteSourceFile(*FirmwareImage(c), source.string()));

    std::string output;
    // sdcc puts its output in the current folder, hence the cd. With -c it stops before linking,
    // so no main() is needed, and it leaves the TARV.asm read below.
    const int status = RunCommand("cd '" + dir.string() + "' && sdcc -mmcs51 -c -I'" +
                                      std::string(TARV_FIRMWARE_INCLUDE_DIR) + "' TARV.c",
                                  output);
    EXPECT_EQ(status, 0) << output;
    std::ifstream in(dir / "TARV.asm");
    std::stringstream assembly;
    assembly << in.rdbuf();
    // SDCC puts an underscore before C names in its assembly. If TARV.asm is missing, the text is
    // empty and this search fails too.
    EXPECT_NE(assembly.str().find("_TarvInit"), std::string::npos);
    // Bank 0's array has no number, so the eighth bank's is WaveData7. Finding it shows that the
    // output reaches the last bank.
    const std::string last = c.Banks == 8 ? "_WaveData7" : "_WaveData";
    EXPECT_NE(assembly.str().find(last), std::string::npos) << last;
    // Only the template for nonzero families writes FlowStates arrays.
    if (c.Family != 0) {
        EXPECT_NE(assembly.str().find(c.Banks == 8 ? "_FlowStates7" : "_FlowStates"),
                  std::string::npos);
    }
    // After a failure the folder stays, with the source and assembly to look at.
    if (!HasFailure()) {
        fs::remove_all(dir);
    }
}

// Each name becomes part of both the test name and the folder name, so it must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Templates, FirmwareCompile,
                         ::testing::Values(TFirmwareCase{"RynOneBankBinary", 0, 1, false},
                                           TFirmwareCase{"RynEightBanksTristate", 0, 8, true},
                                           TFirmwareCase{"Ryn2OneBankTristate", 1, 1, true},
                                           TFirmwareCase{"Ryn2EightBanksBinary", 1, 8, false},
                                           TFirmwareCase{"RynCompiledProject", 0, 3, false, true},
                                           TFirmwareCase{"Ryn2CompiledProjectTristate", 1, 8, true,
                                                         true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace tarv
