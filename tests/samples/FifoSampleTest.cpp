// The sample project the build writes into the program folder (fifo/fifo.tvp): it opens in a fresh
// design document, holds the design it is meant to, compiles without the IDLE error, exports with
// tarvc, and is built byte for byte the same every time.

#include "DesignDoc.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>

namespace tarv {
namespace {

const std::string SamplePath = TARV_FIFO_SAMPLE;

// Runs a command line; the program's exit code, or -1 when it did not exit normally.
int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

class FifoSampleTest : public test::ScratchFolderTest {
protected:
    FifoSampleTest() : ScratchFolderTest("tarv_fifo_sample_") {}

    void SetUp() override {
        ScratchFolderTest::SetUp();
        Doc.FirstShow();
        ASSERT_TRUE(Doc.OpenProjectFile(SamplePath)) << SamplePath;
    }

    const TWform& Wform(int wf) const { return Doc.BankMgr().Wform(0, wf); }

    TDesignDoc Doc;
};

TEST_F(FifoSampleTest, HoldsTheInterfaceToASyncSlaveFifo) {
    const TInterfaceConfig& c = Doc.Config();
    EXPECT_EQ(c.ChipIndex(), 4); // "VN RYN2 (100 pin)"
    EXPECT_TRUE(c.IsRyn2Chip());
    EXPECT_EQ(c.GetSlaveLabel(), "Sync Slave FIFO");
    // Internal 30 MHz, driven out to the FIFO, not inverted.
    EXPECT_EQ(Doc.ClockLabel(), "Clk 30 Mhz.");
    EXPECT_EQ(Doc.ClockConfig().IntClk, 1);
    EXPECT_EQ(Doc.ClockConfig().IfClkOut, 1);
    EXPECT_EQ(Doc.ClockConfig().InvertIfClk, 0);

    EXPECT_EQ(c.Adr().CountEnabledAdrLines(), 2);
    EXPECT_TRUE(c.Adr().IsAdrLineEnabled(0));
    EXPECT_TRUE(c.Adr().IsAdrLineEnabled(1));

    const std::array<std::string, 6> ctl{"SLRD", "SLWR", "SLOE", "PKTEND", "CTL4", "CTL5"};
    const std::array<std::string, 6> rdy{"EMPTY", "FULL", "RDY2", "RDY3", "RDY4", "RDY5"};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(c.Ctl().CtlName(n), ctl[n]) << n;
        EXPECT_EQ(c.Ctl().IsCtlLineEnabled(n), n < 4) << n;
        EXPECT_FALSE(c.Ctl().IsCtlOpenDrain(n)) << n;
        EXPECT_EQ(c.Rdy().RdyName(n), rdy[n]) << n;
        EXPECT_EQ(c.Rdy().IsRdyLineEnabled(n), n < 2) << n;
    }
    EXPECT_FALSE(c.Ctl().IsTristatable());
    EXPECT_TRUE(c.Rdy().SyncRdy());
    EXPECT_EQ(Doc.BankMgr().GetEnabledBanks(), 1);
    EXPECT_FALSE(Doc.DebugOutput());
}

// Each waveform: s0, s1 and IDLE from column 2; in the FIFO waveforms two decision points on the
// FIFO's flag, the second one looping, and s1 the flow state.
TEST_F(FifoSampleTest, DrawsFourWaveformsWithDecisionsOnTheFlags) {
    const std::array<std::string, 4> names{"Single Read", "Single Write", "FIFO Read",
                                           "FIFO Write"};
    for (int wf = 0; wf < 4; ++wf) {
        SCOPED_TRACE(names[wf]);
        const TWform& w = Wform(wf);
        EXPECT_EQ(w.Name, names[wf]);
        ASSERT_EQ(w.States().size(), 3u);
        EXPECT_EQ(w.States()[0]->Caption, "s0");
        EXPECT_EQ(w.States()[1]->Caption, "s1");
        EXPECT_EQ(w.IdlePanel()->Caption, "IDLE");
        EXPECT_EQ(w.IdlePanel()->Left, ApLeft(2) + StateLeftOffset);

        const auto& decisions = w.Band(StatusBand).ActPts();
        if (wf < 2) {
            EXPECT_TRUE(decisions.empty());
            continue;
        }
        const int flag = wf == 2 ? 0 : 1; // EMPTY, FULL
        ASSERT_EQ(decisions.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            const TStatusActPt& d = *decisions[k]->AsStatus();
            EXPECT_EQ(d.Column(), k);
            EXPECT_EQ(d.TermA, flag);
            EXPECT_EQ(d.TermB, flag);
            EXPECT_EQ(d.LFunc, 0);     // AND
            EXPECT_EQ(d.BranchOn1, 7); // IDLE once the flag is up
            EXPECT_EQ(d.BranchOn0, 1); // else on to (or again) s1
            EXPECT_EQ(d.ReExecute, k == 1 ? 1 : 0);
        }
        EXPECT_EQ(w.States()[0]->Rec.FlowState, 0);
        EXPECT_EQ(w.States()[1]->Rec.FlowState, TStateRec::FlowStateBit | 1);
    }
}

// The compiled bank 0, column by column (columns 3..6 repeat column 2), and the configuration
// registers.
TEST_F(FifoSampleTest, CompilesWithoutTheIdleErrorToTheIntendedDescriptors) {
    const TCompileResult result = Doc.CompileImage();
    ASSERT_TRUE(result.Ok()) << result.Message;
    const DataImage& image = Doc.Image();

    struct TColumns {
        std::array<std::uint8_t, 3> LenBr, Opcode, Output, LFun;
    };
    // CTL bits: 0 SLRD, 1 SLWR, 2 SLOE, 3 PKTEND; all four high (0x0F) in IDLE.
    const std::array<TColumns, 4> expected{{
        {{1, 1, 1}, {0x00, 0x02, 0x02}, {0x0B, 0x0A, 0x0A}, {0, 0, 0}},       // Single Read
        {{1, 1, 1}, {0x02, 0x02, 0x02}, {0x0F, 0x0D, 0x0D}, {0, 0, 0}},       // Single Write
        {{0x39, 0xB9, 1}, {0x01, 0x07, 0x02}, {0x0B, 0x0A, 0x0A}, {0, 0, 0}}, // FIFO Read
        {{0x39, 0xB9, 1}, {0x03, 0x07, 0x02}, {0x0F, 0x0D, 0x0D}, {9, 9, 0}}, // FIFO Write
    }};
    for (int wf = 0; wf < 4; ++wf) {
        SCOPED_TRACE(wf);
        const TARVWaveDescriptor& d = image.BankImage[0].WaveDescriptor[wf];
        for (int k = 0; k < 7; ++k) {
            const int e = k < 3 ? k : 2;
            EXPECT_EQ(d.LenBr[k], expected[wf].LenBr[e]) << k;
            EXPECT_EQ(d.Opcode[k], expected[wf].Opcode[e]) << k;
            EXPECT_EQ(d.Output[k], expected[wf].Output[e]) << k;
            EXPECT_EQ(d.LFun[k], expected[wf].LFun[e]) << k;
        }
        EXPECT_EQ(d.LenBr[7], 7);
        EXPECT_EQ(d.Opcode[7], 0x00);
        EXPECT_EQ(d.Output[7], 0x0F);
        EXPECT_EQ(d.LFun[7], 0x3F);
    }
    // s1 of FIFO Read flows while (not EMPTY) and IntReady, with SLRD low; FIFO Write while (not
    // FULL) and IntReady, with SLWR low; the strobe pin is that line, data on the rising edge.
    const std::array<std::array<std::uint8_t, 9>, 4> flow{{
        {},
        {},
        {0x81, 0xC7, 0x0B, 0x0A, 0x00, 0x00, 0x01, 0x02, 0x00},
        {0x81, 0xCF, 0x0F, 0x0D, 0x01, 0x01, 0x01, 0x02, 0x00},
    }};
    for (int wf = 0; wf < 4; ++wf) {
        EXPECT_EQ(0, std::memcmp(image.BankImage[0].FlowStates[wf], flow[wf].data(), 9)) << wf;
    }
    // READY: IntReady 1, RDY synchronous; CTL lines CMOS; IDLE CTL levels; IFCONFIG internal
    // 30 MHz, clock out, no debug output; the standard WFSELECT map.
    const std::array<std::uint8_t, 7> init{0xC0, 0x00, 0x00, 0x0F, 0xAA, 0x4E, 0x00};
    EXPECT_EQ(0, std::memcmp(image.InitData, init.data(), init.size()));
    EXPECT_EQ(image.ChipFamily[0], 1);
}

TEST_F(FifoSampleTest, TarvcExportsItAsCSource) {
    const std::string source = PathOf("fifo.c");
    ASSERT_EQ(RunCommand(Quoted(TARVC) + " export " + Quoted(SamplePath) + " -o " + Quoted(source)),
              0);
    const std::string text = Read(source);
    EXPECT_NE(text.find("const char xdata WaveData[128]"), std::string::npos);
    EXPECT_NE(text.find("const char xdata FlowStates[36]"), std::string::npos);
    EXPECT_NE(text.find("// CTL 3    = PKTEND"), std::string::npos);
    EXPECT_NE(text.find("// RDY0     = EMPTY"), std::string::npos);
}

TEST_F(FifoSampleTest, BuildsTheSameBytesEveryTime) {
    const std::string built = Read(SamplePath);
    ASSERT_FALSE(built.empty());
    for (const char* name : {"first.tvp", "second.tvp"}) {
        ASSERT_EQ(RunCommand(Quoted(MAKE_FIFO_SAMPLE) + " " + Quoted(PathOf(name))), 0);
        EXPECT_TRUE(Read(PathOf(name)) == built) << name << " differs from " << SamplePath;
    }
}

// A failure is never reported as success, and leaves no file.
TEST_F(FifoSampleTest, BuilderReportsUsageAndWriteErrors) {
    EXPECT_EQ(RunCommand(Quoted(MAKE_FIFO_SAMPLE) + " 2>/dev/null"), 2);
    const std::string unwritable = PathOf("missing/fifo.tvp");
    EXPECT_EQ(RunCommand(Quoted(MAKE_FIFO_SAMPLE) + " " + Quoted(unwritable) + " 2>/dev/null"), 1);
    EXPECT_EQ(Names(), std::vector<std::string>{});
}

} // namespace
} // namespace tarv
