/*
 * Runs the converter for the tests and reads its results back with parsers separate from the
 * converter's own code. The fixture makes a scratch folder, starts the program there as a child
 * process or calls RunHexpack directly, and returns exit code and output in the same form for
 * both. HexRecord and HexRecords make input; ReadIntelHex, ReadIic and ReadA51 take files apart
 * and throw on malformed data. ReadIntelHex and ImageOf both give a 64 KiB image with -1 where
 * nothing was loaded, so input and output can be compared address by address.
 */
#include "HexpackTestSupport.h"

#include "Hexpack.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace hexpack_test {

fs::path FirmwareDir() {
    return fs::path(HEXPACK_FIRMWARE_DIR);
}

// Binary mode keeps line ends as they are. An empty file gives an empty string: inserting its
// buffer sets the fail state of s, but str() still works.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Asks the shell whether it can find the command. The name goes into the line unquoted, so it has
// to be a plain command name.
bool ToolAvailable(const char* name) {
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

namespace {

// The length is checked first because substr would quietly return fewer digits at the end of a
// line.
int Hex(const std::string& s, std::size_t at, std::size_t digits) {
    if (at + digits > s.size()) {
        throw std::runtime_error("short hex record: " + s);
    }
    return std::stoi(s.substr(at, digits), nullptr, 16);
}

} // namespace

TSparseImage ReadIntelHex(const std::string& text) {
    // The elements are wider than a byte so that -1, meaning not loaded, differs from each value
    // from 0 to 255.
    TSparseImage image(65536, -1);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        if (line[0] != ':') {
            throw std::runtime_error("not a hex record: " + line);
        }
        // After the colon come two digits of count, four of address and two of type, so the data
        // starts at position 9.
        const int count = Hex(line, 1, 2);
        const int address = Hex(line, 3, 4);
        const int type = Hex(line, 7, 2);
        int sum = 0;
        // The five extra bytes are the count, two address bytes, the type and the checksum.
        // Together with the data they add up to 0 modulo 256: for :03000000020010EB the sum is
        // 0x100.
        for (int i = 0; i < count + 5; ++i) {
            sum += Hex(line, 1 + 2 * static_cast<std::size_t>(i), 2);
        }
        if ((sum & 0xFF) != 0) {
            throw std::runtime_error("bad checksum: " + line);
        }
        if (type == 1) {
            break;
        }
        if (type == 4 || type == 2) {
            // A zero base moves nothing and can be skipped; another base would put data outside
            // the image.
            if (Hex(line, 9, 4) != 0) {
                throw std::runtime_error("extended address above 64 KiB: " + line);
            }
            continue;
        }
        if (type != 0) {
            continue;
        }
        for (int i = 0; i < count; ++i) {
            // at() throws when a record runs past 0xFFFF, so data never wraps to address 0. A
            // later record replaces earlier bytes at the same address.
            image.at(static_cast<std::size_t>(address + i)) =
                Hex(line, 9 + 2 * static_cast<std::size_t>(i), 2);
        }
    }
    return image;
}

// Blocks are read from just after the header unless blocksAt gives another offset, for files that
// have other bytes in between.
TIicFile ReadIic(const std::string& bytes, std::optional<std::size_t> blocksAt) {
    auto byte = [&bytes](std::size_t at) -> unsigned {
        if (at >= bytes.size()) {
            throw std::runtime_error("IIC file ends inside a block");
        }
        // The cast comes before widening; a negative char would otherwise turn into a huge
        // unsigned number.
        return static_cast<std::uint8_t>(bytes[at]);
    };
    TIicFile file;
    std::size_t headerLength = 0;
    switch (byte(0)) {
    case 0xB0:
    case 0xB2:
        headerLength = 7;
        break;
    case 0xB4:
    case 0xB6:
        headerLength = 9;
        break;
    case 0xC0:
    case 0xC2:
        headerLength = 8;
        break;
    default:
        throw std::runtime_error("unknown first byte");
    }
    for (std::size_t i = 0; i < headerLength; ++i) {
        file.Header.push_back(static_cast<std::uint8_t>(byte(i)));
    }
    std::size_t at = blocksAt.value_or(headerLength);
    while (at < bytes.size()) {
        // Length and start are stored high byte first. The top bit of the length marks the closing
        // block and the other 15 are the count, so 0x8001 means a last block with one data byte.
        const unsigned length = byte(at) << 8 | byte(at + 1);
        const unsigned start = byte(at + 2) << 8 | byte(at + 3);
        at += 4;
        const unsigned count = length & 0x7FFF;
        TIicBlock block{start, {}};
        for (unsigned i = 0; i < count; ++i) {
            block.Data.push_back(static_cast<std::uint8_t>(byte(at + i)));
        }
        at += count;
        if (length & 0x8000) {
            file.ReleaseReset = std::move(block);
            break;
        }
        file.Blocks.push_back(std::move(block));
    }
    // Reading stops after the closing block, so an offset below the file size shows that bytes
    // follow it.
    file.EndOffset = at;
    return file;
}

TSparseImage ImageOf(const std::vector<TIicBlock>& blocks) {
    TSparseImage image(65536, -1);
    for (const TIicBlock& b : blocks) {
        for (std::size_t i = 0; i < b.Data.size(); ++i) {
            image.at(b.Start + i) = b.Data[i];
        }
    }
    return image;
}

TA51File ReadA51(const std::string& text) {
    TA51File file;
    std::size_t at = 0;
    while (at < text.size()) {
        // The last line needs its CR LF as well; text left over without one is an error.
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            throw std::runtime_error("A51 line without CR LF");
        }
        file.Lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    // The values of the db lines, in order: per block A5, start, length (high, low), the data;
    // then 5A.
    std::vector<unsigned> values;
    for (const std::string& line : file.Lines) {
        if (line.rfind("\t\tdb\t", 0) != 0) {
            continue;
        }
        // Skips the five characters of the prefix just matched: two tabs, db and a tab. A further
        // tab begins the comment, which is cut off.
        std::string body = line.substr(5);
        const std::size_t comment = body.find('\t');
        if (comment != std::string::npos) {
            body = body.substr(0, comment);
        }
        std::istringstream items(body);
        std::string item;
        while (std::getline(items, item, ',')) {
            // Each value is three hex digits and an H, such as 0A5H for 0xA5.
            if (item.size() != 4 || item.back() != 'H') {
                throw std::runtime_error("bad db value: " + line);
            }
            values.push_back(static_cast<unsigned>(std::stoul(item.substr(0, 3), nullptr, 16)));
        }
    }
    std::size_t i = 0;
    while (i < values.size() && values[i] == 0xA5) {
        if (i + 5 > values.size()) {
            throw std::runtime_error("A51 block head cut short");
        }
        const unsigned start = values[i + 1] << 8 | values[i + 2];
        const unsigned length = values[i + 3] << 8 | values[i + 4];
        i += 5;
        TIicBlock block{start, {}};
        for (unsigned k = 0; k < length; ++k) {
            block.Data.push_back(static_cast<std::uint8_t>(values.at(i + k)));
        }
        i += length;
        file.Blocks.push_back(std::move(block));
    }
    // True only when 5A is the very last value; a missing marker or anything after it gives false.
    file.EndMarker = i + 1 == values.size() && values[i] == 0x5A;
    return file;
}

void ScratchDirTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Names of parameterized tests contain slashes, which would split the folder name into several
    // levels.
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    std::random_device random;
    Dir = fs::temp_directory_path() / ("hexpack-" + name + "-" + std::to_string(random()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    // The current folder belongs to the whole process, so the old one is kept for TearDown to
    // restore.
    Previous = fs::current_path();
    fs::current_path(Dir);
}

void ScratchDirTest::TearDown() {
    // Leaves the folder before deleting it. The error code overload keeps a failed cleanup from
    // throwing.
    fs::current_path(Previous);
    std::error_code ignored;
    fs::remove_all(Dir, ignored);
}

pid_t ScratchDirTest::StartProgram(const std::vector<std::string>& args,
                                   const TProgramOptions& options) const {
    // Everything the child needs is made before the fork: after it, only calls that are safe in a
    // copy of a possibly threaded process.
    std::vector<std::string> argStrings{HEXPACK_PROGRAM};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    // Holds pointers into argStrings, which must not change or go away before the exec. The
    // closing null ends the list.
    std::vector<char*> argv;
    for (std::string& a : argStrings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const std::string dir = Dir.string();
    const std::string out = options.Out.string();
    const std::string err = options.Err.string();
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    // Opened before the chdir, so relative capture paths refer to the test's current folder and
    // not to Dir.
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::chdir(dir.c_str()) != 0 || outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 ||
        ::dup2(errFd, 2) < 0) {
        ::_exit(126);
    }
    // The limit covers each file the child writes, its captured output included. An ignored signal
    // stays ignored across execv, so the program sees a failed write instead of being killed.
    if (options.FileSizeLimit) {
        const rlimit limit{*options.FileSizeLimit, *options.FileSizeLimit};
        ::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails as on a full disk
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(126);
        }
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Tries again when a signal interrupts the wait. A child that was killed gives -1, which no normal
// exit code can equal.
int ScratchDirTest::WaitForProgram(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TRunResult ScratchDirTest::RunProgram(const std::vector<std::string>& args,
                                      std::optional<rlim_t> fileSizeLimit) const {
    const TProgramOptions options{Dir / ".stdout", Dir / ".stderr", fileSizeLimit};
    const int code = WaitForProgram(StartProgram(args, options));
    TRunResult result{code, ReadFile(options.Out), ReadFile(options.Err)};
    // Removed here so that tests listing the folder see only what the program itself left there.
    fs::remove(options.Out);
    fs::remove(options.Err);
    return result;
}

TRunResult ScratchDirTest::RunInProcess(const std::vector<std::string>& args) const {
    std::ostringstream out;
    std::ostringstream err;
    const int code = tarv::hexpack::RunHexpack(args, out, err);
    return {code, out.str(), err.str()};
}

// The checksum is what brings the sum of the bytes to 0 modulo 256: a sum of 0x15 gives EB. The
// last mask turns 0x100 into 00 when the sum is already 0. The count has two digits, so data may
// hold at most 255 bytes.
std::string HexRecord(unsigned type, unsigned address, const std::vector<std::uint8_t>& data) {
    char buffer[8];
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    std::snprintf(buffer, sizeof buffer, ":%02X", static_cast<unsigned>(data.size()));
    std::string line = buffer;
    std::snprintf(buffer, sizeof buffer, "%04X%02X", address & 0xFFFF, type);
    line += buffer;
    for (std::uint8_t b : data) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        line += buffer;
        sum += b;
    }
    std::snprintf(buffer, sizeof buffer, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + buffer + "\n";
}

// Splits the data into records of up to 16 bytes and adds the end record, which is all that empty
// data gives.
std::string HexRecords(unsigned address, const std::vector<std::uint8_t>& data) {
    std::string text;
    for (std::size_t i = 0; i < data.size(); i += 16) {
        const std::size_t n = std::min<std::size_t>(16, data.size() - i);
        text += HexRecord(0, address + static_cast<unsigned>(i),
                          std::vector<std::uint8_t>(data.begin() + static_cast<long>(i),
                                                    data.begin() + static_cast<long>(i + n)));
    }
    return text + HexRecord(1, 0, {});
}

} // namespace hexpack_test
