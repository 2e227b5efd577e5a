// Checks against tools written by others: objcopy and srec_cat for BIX output, SDCC's assembler
// for the embedded loader routine. Each test is skipped when its tool is not installed.

#include "EepromLoaderCode.h"
#include "Hexpack.h"
#include "HexpackTestSupport.h"

#include <cstdlib>

using namespace tarv::hexpack;
using namespace hexpack_test;

namespace {

class HexpackExternal : public ScratchDirTest {
protected:
    // Runs a shell command in the scratch folder; true when it succeeded.
    bool Shell(const std::string& command) const {
        const std::string line = "cd '" + Dir.string() + "' && " + command + " >/dev/null 2>&1";
        return std::system(line.c_str()) == 0;
    }
};

std::string Hex4(unsigned v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%04X", v);
    return b;
}

} // namespace

TEST_F(HexpackExternal, BixMatchesObjcopyAndSrecCat) {
    const bool objcopy = ToolAvailable("objcopy");
    const bool srecCat = ToolAvailable("srec_cat");
    if (!objcopy && !srecCat) {
        GTEST_SKIP() << "neither objcopy nor srec_cat is installed";
    }
    // Records scattered over the whole image, with holes, besides the compiled programs.
    std::string scattered;
    for (unsigned a = 0; a + 16 <= 0xFFFF; a += 48) {
        std::vector<std::uint8_t> data(a % 5 == 0 ? 7 : 16);
        for (std::size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<std::uint8_t>(a * 31 + i);
        }
        scattered += HexRecord(0, a, data);
    }
    Put("scattered.ihx", scattered + HexRecord(1, 0, {}));
    std::vector<std::pair<std::string, unsigned>> inputs = {{"scattered", 0xFFFF}};
    for (const std::string name : {"blink", "table", "timer"}) {
        Put(name + ".ihx", ReadFile(FirmwareDir() / (name + ".ihx")));
        inputs.push_back({name, 0x2000});
        inputs.push_back({name, 0x0E00});
    }
    for (const auto& [name, memSize] : inputs) {
        SCOPED_TRACE(name + " " + Hex4(memSize));
        const TRunResult r = RunProgram({"-M", Hex4(memSize), "-O", "ours.bin", name + ".ihx"});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        const std::string ours = Get("ours.bin");
        ASSERT_EQ(ours.size(), memSize);
        if (objcopy) {
            ASSERT_TRUE(Shell("objcopy -I ihex -O binary --gap-fill 0xAA --pad-to " +
                              Hex4(memSize) + " " + name + ".ihx objcopy.bin"));
            EXPECT_TRUE(Get("objcopy.bin") == ours) << "differs from objcopy";
        }
        if (srecCat) {
            ASSERT_TRUE(Shell("srec_cat " + name + ".ihx -Intel -fill 0xAA 0x0000 " +
                              Hex4(memSize) + " -o srec.bin -Binary"));
            EXPECT_TRUE(Get("srec.bin") == ours) << "differs from srec_cat";
        }
    }
}

// The byte table the converter embeds is the assembled loader source.
TEST_F(HexpackExternal, LoaderTableMatchesAssembledSource) {
    if (!ToolAvailable("sdas8051") || !ToolAvailable("sdld")) {
        GTEST_SKIP() << "sdas8051/sdld (SDCC) not installed";
    }
    Put("EepromLoader.asm", ReadFile(HEXPACK_LOADER_SOURCE));
    ASSERT_TRUE(Shell("sdas8051 -plosgff EepromLoader.rel EepromLoader.asm"));
    ASSERT_TRUE(Shell("sdld -n -i EepromLoader.ihx EepromLoader.rel"));
    const TSparseImage assembled = ReadIntelHex(Get("EepromLoader.ihx"));
    for (std::size_t a = 0; a < assembled.size(); ++a) {
        const bool inLoader = a >= kLoaderAddress && a < kLoaderAddress + kEepromLoaderCode.size();
        if (inLoader) {
            const int byte = assembled[a] == -1 ? 0 : assembled[a];
            EXPECT_EQ(byte, kEepromLoaderCode[a - kLoaderAddress]) << "at " << a;
        } else {
            EXPECT_EQ(assembled[a], -1) << "code outside the loader at " << a;
        }
    }
    // The routine ends with its last byte at 0x1E00 + 407, so the table has nothing to add.
    EXPECT_NE(assembled[kLoaderAddress + kEepromLoaderCode.size() - 1], -1);
}
