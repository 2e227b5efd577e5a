// How HEXPACK puts its output in place: a file name gets the whole output or keeps what it had,
// whatever fails and however many runs write it at once; pipes and devices get a stream.

#include "HexpackTestSupport.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hexpack_test {
namespace {

class HexpackOutputFile : public ScratchDirTest {
protected:
    std::vector<std::string> Names() const { return tarv::test::SortedNames(Dir); }
};

const std::string kBanner = "Intel Hex file to HALO-USB Binary file conversion utility\n";

// With the disk full part way through the output, the run fails with its message and the name
// holds what it held before: the earlier output whole, or nothing.
TEST_F(HexpackOutputFile, AFullDiskLeavesTheEarlierOutputWhole) {
    std::vector<std::uint8_t> code(0x2000);
    for (std::size_t i = 0; i < code.size(); ++i) {
        code[i] = static_cast<std::uint8_t>(i * 7);
    }
    Put("fw.hex", HexRecords(0, code));
    struct TCase {
        std::vector<std::string> Args;
        std::string Output;
    };
    const TCase cases[] = {
        {{"fw.hex"}, "fw.bix"},
        {{"-I", "fw.hex"}, "fw.iic"},
        {{"-A", "-S", "fw", "fw.hex"}, "fw.a51"},
    };
    const std::string earlier = "an earlier run's output";
    for (const TCase& c : cases) {
        for (const bool hadOutput : {true, false}) {
            SCOPED_TRACE(c.Output + (hadOutput ? " over an earlier output" : " new"));
            fs::remove(Dir / c.Output);
            if (hadOutput) {
                Put(c.Output, earlier);
            }
            // Each output is larger than the 4096 bytes that fit.
            const TRunResult r = RunProgram(c.Args, 4096);
            EXPECT_EQ(r.ExitCode, 2);
            EXPECT_EQ(r.Err, "Error: Unable to write output file.\n");
            EXPECT_EQ(r.Out, kBanner);
            if (hadOutput) {
                std::vector<std::string> names{c.Output, "fw.hex"};
                std::sort(names.begin(), names.end());
                EXPECT_EQ(Names(), names);
                EXPECT_EQ(Get(c.Output), earlier);
            } else {
                EXPECT_EQ(Names(), std::vector<std::string>{"fw.hex"});
            }
            // Without the limit the same run succeeds.
            ASSERT_EQ(RunProgram(c.Args).ExitCode, 0);
            fs::remove(Dir / c.Output);
        }
    }
}

// Many runs writing one name at the same time, each from its own input: whenever the name is
// read it holds one run's output whole, and so it does at the end, with nothing left beside it.
TEST_F(HexpackOutputFile, ConcurrentRunsNeverLeaveATornOutput) {
    constexpr int kRuns = 50;
    constexpr std::size_t kSize = 0xFFFF;
    for (int k = 0; k < kRuns; ++k) {
        Put("in" + std::to_string(k) + ".bin", std::string(kSize, static_cast<char>(k + 1)));
    }
    auto whole = [&](const std::string& data) {
        return data.size() == kSize && data.front() >= 1 && data.front() <= kRuns &&
               data.find_first_not_of(data.front()) == std::string::npos;
    };
    const std::vector<std::string> args = {"-BI", "-M", "0xFFFF", "-O", "out.bix"};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(RunProgram({"-BI", "-M", "0xFFFF", "-O", "out.bix", "in0.bin"}).ExitCode, 0);
        std::vector<pid_t> runs;
        for (int k = 0; k < kRuns; ++k) {
            std::vector<std::string> runArgs = args;
            runArgs.push_back("in" + std::to_string(k) + ".bin");
            runs.push_back(StartProgram(runArgs, {}));
        }
        int reads = 0;
        int torn = 0;
        for (bool running = true; running;) {
            running = false;
            for (const pid_t pid : runs) {
                siginfo_t info{};
                running = running || (::waitid(P_PID, static_cast<id_t>(pid), &info,
                                               WEXITED | WNOHANG | WNOWAIT) == 0 &&
                                      info.si_pid == 0);
            }
            ++reads;
            torn += whole(Get("out.bix")) ? 0 : 1;
        }
        for (const pid_t pid : runs) {
            EXPECT_EQ(WaitForProgram(pid), 0);
        }
        EXPECT_EQ(torn, 0) << "of " << reads << " reads";
        EXPECT_TRUE(whole(Get("out.bix")));
        const std::vector<std::string> names = Names();
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& n) { return !n.starts_with("in"); }),
                  1);
    }
}

// A pipe, a device and a descriptor's link are written as streams: the pipe gets the bytes and
// stays a pipe, nothing is created beside it, and an open file keeps its identity.
TEST_F(HexpackOutputFile, PipesAndDevicesAreWrittenAsStreams) {
    Put("fw.hex", HexRecords(0x0100, {1, 2, 3}));
    ASSERT_EQ(RunProgram({"-O", "expected.bix", "fw.hex"}).ExitCode, 0);
    const std::string expected = Get("expected.bix");
    fs::remove(Dir / "expected.bix");

    // The reader is open before the run, so the run's open does not wait for one; the output
    // fits the pipe's buffer.
    ASSERT_EQ(::mkfifo((Dir / "pipe.bix").c_str(), 0600), 0);
    const int reader = ::open((Dir / "pipe.bix").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const TRunResult piped = RunProgram({"-O", "pipe.bix", "fw.hex"});
    EXPECT_EQ(piped.ExitCode, 0) << piped.Err;
    std::string received(expected.size() + 1, '\0');
    const ssize_t n = ::read(reader, received.data(), received.size());
    ::close(reader);
    received.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(fs::is_fifo(Dir / "pipe.bix"));

    const TRunResult null = RunProgram({"-O", "/dev/null", "fw.hex"});
    EXPECT_EQ(null.ExitCode, 0) << null.Err;
    EXPECT_EQ(Names(), (std::vector<std::string>{"fw.hex", "pipe.bix"}));

    // A file open on a descriptor, named through the descriptor's link, is written in place.
    const int sink = ::open((Dir / "sink.bix").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(sink, 0);
    struct stat before {};
    ASSERT_EQ(::fstat(sink, &before), 0);
    const TRunResult linked =
        RunInProcess({"-O", "/proc/self/fd/" + std::to_string(sink), "fw.hex"});
    EXPECT_EQ(linked.ExitCode, 0) << linked.Err;
    ::close(sink);
    struct stat after {};
    ASSERT_EQ(::stat((Dir / "sink.bix").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Get("sink.bix"), expected);
}

} // namespace
} // namespace hexpack_test
