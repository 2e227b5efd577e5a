// Whole-file replacing and bounded reading: what a reader of the folder can see while a file is
// replaced, what a failed write leaves, and which outputs are streams.

#include "FileIo.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarv {
namespace {

namespace fs = std::filesystem;

class FileIoTest : public test::ScratchFolderTest {
protected:
    FileIoTest() : ScratchFolderTest("tarv_fileio_") {}

    static unsigned ModeOf(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : ~0u;
    }
};

// The process's umask for the length of a scope.
class TUmask {
public:
    explicit TUmask(mode_t mask) : Previous(::umask(mask)) {}
    ~TUmask() { ::umask(Previous); }

private:
    mode_t Previous;
};

// While the new contents are written they sit in a file only its owner may read, whatever the
// target's mode; the rename then gives them the target's mode, or a new file's default one.
TEST_F(FileIoTest, NewContentsAreTheOwnersAloneUntilTheyReplaceTheTarget) {
    struct TCase {
        const char* Name;
        int TargetMode; // -1: no file yet
        mode_t Umask;
        unsigned Expected;
    };
    const TCase cases[] = {
        {"a private file", 0600, 022, 0600},         {"a group-readable file", 0640, 077, 0640},
        {"a file readable by all", 0644, 022, 0644}, {"a new file", -1, 022, 0644},
        {"a new file, strict umask", -1, 077, 0600}, {"a new file, no umask", -1, 0, 0666},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TUmask umask(c.Umask);
        const std::string target = PathOf("project.tvp");
        fs::remove(target);
        if (c.TargetMode >= 0) {
            Write(target, "old contents");
            ::chmod(target.c_str(), static_cast<mode_t>(c.TargetMode));
        }
        TFileReplacement file;
        ASSERT_TRUE(file.Open(target, TFlush::No));
        ASSERT_TRUE(file.Write("new "));
        ASSERT_TRUE(file.Write("contents"));
        // What a listing of the folder finds while the contents are written.
        const std::vector<std::string> names = Names();
        ASSERT_EQ(names.size(), c.TargetMode >= 0 ? 2u : 1u);
        const auto temp = std::find_if(names.begin(), names.end(),
                                       [](const std::string& n) { return n != "project.tvp"; });
        ASSERT_NE(temp, names.end());
        EXPECT_EQ(PathOf(*temp), file.TempPath());
        EXPECT_EQ(ModeOf(PathOf(*temp)), 0600u);
        if (c.TargetMode >= 0) {
            EXPECT_EQ(Read(target), "old contents");
        }

        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(Read(target), "new contents");
        EXPECT_EQ(ModeOf(target), c.Expected);
        EXPECT_EQ(Names(), std::vector<std::string>{"project.tvp"});
    }
}

// A replacement given up before its commit removes its file and leaves the target as it was.
TEST_F(FileIoTest, AnUncommittedReplacementLeavesTheTarget) {
    const std::string target = PathOf("out.bin");
    Write(target, "old contents");
    {
        TFileReplacement file;
        ASSERT_TRUE(file.Open(target, TFlush::ToDisk));
        ASSERT_TRUE(file.Write("half of the new"));
    }
    EXPECT_EQ(Read(target), "old contents");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.bin"});
}

// A disk that fills up while the file is written (simulated by a file-size limit, with the
// signal it raises ignored) fails the replacement with the reason; the old file stays whole, or
// no file is left, and nothing is left beside it.
TEST_F(FileIoTest, AFullDiskLeavesTheOldFileWhole) {
    const std::string contents(100000, 'n');
    const std::string target = PathOf("project.tvp");
    for (const TFlush flush : {TFlush::ToDisk, TFlush::No}) {
        for (const bool exists : {true, false}) {
            SCOPED_TRACE(std::string(exists ? "over a file" : "new") +
                         (flush == TFlush::ToDisk ? ", flushed" : ""));
            fs::remove(target);
            if (exists) {
                Write(target, "old contents");
            }
            std::string reason;
            bool replaced = true;
            {
                rlimit previous{};
                ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
                const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
                rlimit limit = previous;
                limit.rlim_cur = 4096;
                ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
                replaced = ReplaceFile(target, contents, &reason, flush);
                ::setrlimit(RLIMIT_FSIZE, &previous);
                ::signal(SIGXFSZ, oldHandler);
            }
            EXPECT_FALSE(replaced);
            EXPECT_EQ(reason, "File too large");
            if (exists) {
                EXPECT_EQ(Read(target), "old contents");
                EXPECT_EQ(Names(), std::vector<std::string>{"project.tvp"});
            } else {
                EXPECT_TRUE(Names().empty());
            }
        }
    }
}

TEST_F(FileIoTest, PipesDevicesAndDescriptorLinksAreStreams) {
    Write(PathOf("file.bin"), "x");
    ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0600), 0);
    fs::create_symlink("file.bin", Dir / "link.bin");
    fs::create_symlink("missing.bin", Dir / "dangling.bin");
    const int open = ::open(PathOf("file.bin").c_str(), O_RDONLY);
    ASSERT_GE(open, 0);
    const struct {
        std::string Path;
        bool Stream;
    } cases[] = {
        {PathOf("file.bin"), false},
        {PathOf("link.bin"), false},
        {PathOf("missing.bin"), false},
        {PathOf("dangling.bin"), false},
        {PathOf("pipe"), true},
        {"/dev/null", true},
        {"/dev/stdout", true},
        {"/proc/self/fd/" + std::to_string(open), true}, // the regular file, through /proc
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsStreamTarget(c.Path), c.Stream) << c.Path;
    }
    ::close(open);
}

// A file far larger than allowed is refused at once, without reading it, and the reason gives
// its size. The limit itself is allowed.
TEST_F(FileIoTest, ReadingRefusesAFileAboveTheLimitSayingItsSize) {
    const std::string big = PathOf("big.c");
    Write(big, "");
    fs::resize_file(big, 5'000'000'000); // sparse: no disk space used
    std::vector<std::uint8_t> bytes;
    std::string reason;
    std::uintmax_t size = 0;
    EXPECT_FALSE(ReadRegularFile(big, 1 << 20, bytes, reason, &size));
    EXPECT_EQ(reason, "the file holds 5000000000 bytes, more than the 1048576 allowed");
    EXPECT_EQ(size, 5'000'000'000u);
    EXPECT_TRUE(bytes.empty());

    fs::resize_file(big, 1 << 20);
    EXPECT_TRUE(ReadRegularFile(big, 1 << 20, bytes, reason, &size));
    EXPECT_EQ(bytes.size(), std::size_t(1) << 20);
    EXPECT_EQ(size, std::uintmax_t(1) << 20);
}

} // namespace
} // namespace tarv
