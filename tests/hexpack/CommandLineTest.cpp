// Command line, usage text, output names and the error messages of a run.

#include "Hexpack.h"
#include "HexpackTestSupport.h"

#include <functional>

using namespace tarv::hexpack;
using namespace hexpack_test;

namespace {

// Compares field by field with EXPECT, so one run lists each difference instead of stopping at the
// first. A field added to TSettings has to be added here too, or a wrong value in it goes
// unnoticed.
void ExpectSameSettings(const TSettings& a, const TSettings& b) {
    EXPECT_EQ(a.OutputType, b.OutputType);
    EXPECT_EQ(a.InputType, b.InputType);
    EXPECT_EQ(a.MemSize, b.MemSize);
    EXPECT_EQ(a.HasSource, b.HasSource);
    EXPECT_EQ(a.SourceName, b.SourceName);
    EXPECT_EQ(a.HasOutputName, b.HasOutputName);
    EXPECT_EQ(a.OutputName, b.OutputName);
    EXPECT_EQ(a.HasSymbol, b.HasSymbol);
    EXPECT_EQ(a.Symbol, b.Symbol);
    EXPECT_EQ(a.ReleaseReset, b.ReleaseReset);
    EXPECT_EQ(a.Compressed, b.Compressed);
    EXPECT_EQ(a.ExternalRamLoader, b.ExternalRamLoader);
    EXPECT_EQ(a.Header, b.Header);
}

// One command line together with a function that turns default settings into the expected ones. A
// row thus names only what its switches change, and the other fields are checked against their
// defaults.
struct TParseCase {
    std::vector<std::string> Args;
    std::function<void(TSettings&)> Expect; // applied to the defaults
};

void Iic(TSettings& s) {
    s.OutputType = TOutputType::Iic;
    s.ReleaseReset = true;
}

} // namespace

// Switches act in order on one set of settings, so a later one can override what an earlier one
// set while leaving its other effects in place.
TEST(HexpackCommandLine, SwitchesAreReadLeftToRight) {
    // The number rows fix how values are read. A leading 0 means octal, so 010 gives 8; reading
    // stops at the first character that does not fit, so 12abc gives 12 and abc gives 0. The
    // result is cut to the width of its field: 65536 leaves 0 in MemSize, -1 leaves 0xFFFF, and
    // 0x1FF leaves 0xFF in a header byte.
    const std::vector<TParseCase> cases = {
        {{}, [](TSettings&) {}},
        {{"fw.hex"},
         [](TSettings& s) {
             s.HasSource = true;
             s.SourceName = "fw.hex";
         }},
        {{"a.hex", "-I", "b.hex"},
         [](TSettings& s) {
             // The second source replaces the first, and a switch standing between the two still
             // counts.
             Iic(s);
             s.HasSource = true;
             s.SourceName = "b.hex";
         }},
        {{"-a"}, [](TSettings& s) { s.OutputType = TOutputType::A51; }},
        {{"/A"}, [](TSettings& s) { s.OutputType = TOutputType::A51; }},
        // An absolute path is the source: it has a further "/" (or names a file at the root).
        {{"/A", "/work/fw.hex"},
         [](TSettings& s) {
             s.OutputType = TOutputType::A51;
             s.HasSource = true;
             s.SourceName = "/work/fw.hex";
         }},
        {{"/"}, [](TSettings&) {}},
        {{"-A", "-B"}, [](TSettings&) {}},
        // BI sets the input type only; the output type stays what it was.
        {{"-A", "-bi"},
         [](TSettings& s) {
             s.OutputType = TOutputType::A51;
             s.InputType = TInputType::RawBinary;
         }},
        {{"-IB"},
         [](TSettings& s) {
             Iic(s);
             s.OutputType = TOutputType::Bix;
         }},
        {{"-I"}, Iic},
        {{"-ic"},
         [](TSettings& s) {
             Iic(s);
             s.Compressed = true;
         }},
        // C after I is the compression flag, not the Config0 switch, so nothing is consumed.
        {{"-IC", "fw.hex"},
         [](TSettings& s) {
             Iic(s);
             s.Compressed = true;
             s.HasSource = true;
             s.SourceName = "fw.hex";
         }},
        {{"-E"},
         [](TSettings& s) {
             // E alone implies the IIC output, its reset block and compression, besides the
             // loader.
             Iic(s);
             s.Compressed = true;
             s.ExternalRamLoader = true;
         }},
        {{"-RA"},
         [](TSettings& s) {
             s.ReleaseReset = true;
             s.OutputType = TOutputType::A51;
         }},
        {{"-"}, [](TSettings&) {}},
        {{"-C", "0x10"}, [](TSettings& s) { s.Header[7] = 0x10; }},
        {{"-c", "0x1FF"}, [](TSettings& s) { s.Header[7] = 0xFF; }},
        {{"-F", "0xC2"}, [](TSettings& s) { s.Header[0] = 0xC2; }},
        {{"-V", "0x1234", "-P", "4660"},
         [](TSettings& s) {
             // Both values are stored low byte first: 0x1234 becomes 0x34, 0x12. The decimal 4660
             // is the same number, so V and P must leave equal pairs in neighbouring places.
             s.Header[1] = 0x34;
             s.Header[2] = 0x12;
             s.Header[3] = 0x34;
             s.Header[4] = 0x12;
         }},
        {{"-M", "65536"}, [](TSettings& s) { s.MemSize = 0; }},
        {{"-M", "0x1000"}, [](TSettings& s) { s.MemSize = 0x1000; }},
        {{"-M", "010"}, [](TSettings& s) { s.MemSize = 8; }},
        {{"-M", "12abc"}, [](TSettings& s) { s.MemSize = 12; }},
        {{"-M", "abc"}, [](TSettings& s) { s.MemSize = 0; }},
        {{"-M", "-1"}, [](TSettings& s) { s.MemSize = 0xFFFF; }},
        // A value switch takes the next argument, whatever it looks like, and ends its group.
        {{"-OA", "x.bin"},
         [](TSettings& s) {
             // The A after O is not read as a switch, so the output type keeps its default.
             s.HasOutputName = true;
             s.OutputName = "x.bin";
         }},
        {{"-O", "-I"},
         [](TSettings& s) {
             // The text -I is taken as the file name and does not select the IIC output.
             s.HasOutputName = true;
             s.OutputName = "-I";
         }},
        {{"-rSx", "sym", "-i"},
         [](TSettings& s) {
             // S takes sym and ends its group, so the x after it is never looked at; as a switch
             // it would be refused. Reading goes on with the next argument, -i.
             Iic(s);
             s.HasSymbol = true;
             s.Symbol = "sym";
         }},
    };
    for (const TParseCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Args));
        const TCommandLine parsed = ParseCommandLine(c.Args);
        // A fresh default for each row, so that no row inherits the changes of the one before.
        TSettings expected;
        c.Expect(expected);
        EXPECT_FALSE(parsed.ShowUsage);
        ExpectSameSettings(parsed.Settings, expected);
    }
}

// A help switch ends the reading at once, so what follows it is not checked. In the row with -Rh
// the invalid -X after it must not raise an error.
TEST(HexpackCommandLine, HelpStopsTheReadingWhereItStands) {
    // In the last row -H is the value of -M and not a request for help; the -? after it is what
    // asks for the usage.
    const std::vector<std::vector<std::string>> helpArgs = {
        {"-H"}, {"/?"}, {"-Rh", "-X"}, {"-M", "-H", "-?"}};
    for (const auto& args : helpArgs) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_TRUE(ParseCommandLine(args).ShowUsage);
    }
    // Confirms that -H was consumed as a number: it has no digits, so the size becomes 0.
    EXPECT_EQ(ParseCommandLine(std::vector<std::string>{"-M", "-H"}).Settings.MemSize, 0u);
}

// The first bad switch throws, even when a help switch comes later, as in the row with -Z and -H.
// The message names a value switch in upper case however it was typed: -rm reports -M.
TEST(HexpackCommandLine, BadSwitchesAreRefused) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"-X"}, "Invalid command line switch."},
        {{"-RX"}, "Invalid command line switch."},
        {{"-Z", "-H"}, "Invalid command line switch."},
        {{"-1"}, "Invalid command line switch."},
        {{"/tmp"}, "Invalid command line switch."}, // a folder is no source: T is read
        {{"-O"}, "The -O switch needs a value."},
        {{"fw.hex", "-rm"}, "The -M switch needs a value."},
        {{"-S", "x", "-C"}, "The -C switch needs a value."},
    };
    for (const auto& [args, text] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        try {
            ParseCommandLine(args);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const THexpackError& e) {
            EXPECT_EQ(e.what(), text);
            // Line() is the form printed for the user: the same text with the prefix and a line
            // end.
            EXPECT_EQ(e.Line(), "Error: " + text + "\n");
        }
    }
}

// The name is cut at the first dot of its last path part, so fw.v2.hex gives fw.iic and not
// fw.v2.iic. Dots in folder names do not count: build.v2/fw.hex keeps its folder. A name without a
// dot just gets the extension added.
TEST(HexpackCommandLine, OutputNameComesFromTheSourceFileName) {
    const std::vector<std::tuple<std::string, TOutputType, std::string>> cases = {
        {"fw.hex", TOutputType::Bix, "fw.bix"},
        {"fw.hex", TOutputType::Iic, "fw.iic"},
        {"fw.hex", TOutputType::A51, "fw.a51"},
        {"fw", TOutputType::Bix, "fw.bix"},
        {"fw.v2.hex", TOutputType::Iic, "fw.iic"},
        {"../fw.hex", TOutputType::Bix, "../fw.bix"},
        {"build.v2/fw.hex", TOutputType::Bix, "build.v2/fw.bix"},
        {"a.b/c.d/fw", TOutputType::A51, "a.b/c.d/fw.a51"},
    };
    for (const auto& [source, type, name] : cases) {
        EXPECT_EQ(DerivedOutputName(source, type), name) << source;
    }
}

// Each test gets its own empty scratch folder, which is also the current folder, so plain file
// names are enough in the arguments.
class HexpackRun : public ScratchDirTest {};

// Compares the help text character by character, both as returned by UsageText() and as printed by
// the program. A change of wording or spacing has to be made here too.
TEST_F(HexpackRun, UsageTextLineByLine) {
    // The blank before the last line end is part of the expected text.
    const std::string usage =
        "\n"
        "HEXPACK [-AEIBRH?] [-IC] [-S symbol] [-M memsize] [-C Config0Byte] [-F firstByte] "
        "[-O filename] [-X] Source\n"
        "\n"
        "   Source - Input filename\n"
        "   A      - Output file in the A51 file format\n"
        "   B      - Output file in the BIX (raw binary) format (Default)\n"
        "   BI     - Input file in the BIX (raw binary) format (hex is default)\n"
        "   C      - Config0 BYTE for QT4400 and RYN2 (Default = 0x04)\n"
        "   E      - Create .IIC file for External RAM. Prepends 0x200 byte loader that\n"
        "            loads at 0x1e00\n"
        "   F      - First byte (0xB0, 0xB2, 0xB6, 0xC0, 0xC2) (Default = 0xB2)\n"
        "   H|?    - Display this help screen\n"
        "   I      - Output file in the IIC file format (sets -R)\n"
        "   IC     - Output Compressed IIC file (sets -R)\n"
        "   M      - Max Memory(RAM) limit for firmware. (Default=8k)\n"
        "   O      - Output filename\n"
        "   P      - Product ID (Default = 0x0001)\n"
        "   R      - Append bootload block to release reset\n"
        "   S      - Public symbol name for linking\n"
        "   V      - Vendor ID (Default = 0x1209) \n";
    EXPECT_EQ(UsageText(), usage);
    // The banner comes first on standard output in each of these runs, ahead of the usage.
    const std::string banner = "Intel Hex file to HALO-USB Binary file conversion utility\n";
    // No source with a code-carrying first byte shows the usage too, and writes nothing.
    const std::vector<std::vector<std::string>> usageArgs = {
        {}, {"-h"}, {"-I", "-?", "fw.hex"}, {"-O", "x.bix"}};
    // Asking for help is a success, so the exit code is 0 and standard error stays empty. The row
    // with fw.hex passes although no such file exists, because the source is not opened.
    for (const auto& args : usageArgs) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const TRunResult r = RunProgram(args);
        EXPECT_EQ(r.ExitCode, 0);
        EXPECT_EQ(r.Out, banner + usage);
        EXPECT_EQ(r.Err, "");
        // RunProgram has already removed its two capture files, so anything found here was written
        // by the program.
        EXPECT_TRUE(fs::is_empty(Dir));
    }
}

// Every failing run: exact message on standard error, only the banner on standard output,
// exit code 2, and no output file made or changed.
TEST_F(HexpackRun, ErrorsTable) {
    // One data record and the end record. The first line is :03000000020010EB, 17 characters and a
    // line end, which is why the blank line case splits the text at 18.
    const std::string good = HexRecords(0x0000, {0x02, 0x00, 0x10});
    const std::string invalidHex = "Error: The input file is not a valid hex file.\n";
    // An empty Hex means that no in.hex is made at all, so a row cannot use it to stand for an
    // empty input file.
    struct TCase {
        std::string Name;
        std::string Hex; // written to in.hex when not empty
        std::vector<std::string> Args;
        std::string Err;
    };
    // Size errors name the record that does not fit. Seventeen bytes at 0x1FF0 are split into
    // records of 16 and 1; the first ends just below the default limit of 0x2000, so the error
    // names 0x2000 and length 1. Nine bytes at 0x0FF8 form a single record that would end at
    // 0x1001, so it is reported whole, with its own start and length.
    const std::vector<TCase> cases = {
        {"unknown switch", good, {"-Q", "in.hex"}, "Error: Invalid command line switch.\n"},
        {"X of the usage line", good, {"-X", "in.hex"}, "Error: Invalid command line switch.\n"},
        {"value switch last", good, {"in.hex", "-S"}, "Error: The -S switch needs a value.\n"},
        {"codeless first byte with a source",
         good,
         {"-F", "0xB0", "in.hex"},
         "Error: File type mismatch.  Attempted to put code in a codeless PROM type.\n"},
        {"codeless first byte, BIX output",
         good,
         {"-F", "0xC0", "-B", "in.hex"},
         "Error: File type mismatch.  Attempted to put code in a codeless PROM type.\n"},
        {"no source and no output name",
         "",
         {"-F", "0xB0", "-I"},
         "Error: No source file and no output file name (-O filename) given.\n"},
        {"A51 without symbol",
         good,
         {"-A", "in.hex"},
         "Error: The A51 output needs a public symbol name (-S symbol).\n"},
        {"missing source", "", {"nothing.hex"}, "Error: Unable to open input file.\n"},
        {"source is a folder", "", {"."}, "Error: Unable to open input file.\n"},
        {"output cannot be written",
         good,
         {"-O", "/dev/full", "in.hex"},
         "Error: Unable to write output file.\n"},
        {"output folder missing",
         good,
         {"-O", "no/such/dir.bix", "in.hex"},
         "Error: Unable to create output file.\n"},
        {"line without colon", "0200000002\n", {"in.hex"}, invalidHex},
        {"blank line", good.substr(0, 18) + "\n" + good.substr(18), {"in.hex"}, invalidHex},
        {"record shorter than its fields", ":0300\n", {"in.hex"}, invalidHex},
        {"count runs past the line", ":04000000020010\n", {"in.hex"}, invalidHex},
        {"count runs past the file", ":10000000020010", {"in.hex"}, invalidHex},
        {"count not hex", ":G3000000020010EB\n", {"in.hex"}, invalidHex},
        {"address not hex", ":03000x00020010EB\n", {"in.hex"}, invalidHex},
        {"type not hex", ":030000 0020010EB\n", {"in.hex"}, invalidHex},
        {"data not hex", ":03000000020Z10EB\n", {"in.hex"}, invalidHex},
        {"record type 06", ":00000006FA\n:00000001FF\n", {"in.hex"}, invalidHex},
        {"extended linear address with a short value", ":0100000400FB\n", {"in.hex"}, invalidHex},
        {"extended linear address, non-zero base",
         ":020000040001F9\n" + good,
         {"in.hex"},
         "Error: Extended address record with a non-zero base (type 04, value 0x0001): the image "
         "holds 16-bit addresses only.\n"},
        {"extended segment address, non-zero base",
         ":020000020010EC\n" + good,
         {"in.hex"},
         "Error: Extended address record with a non-zero base (type 02, value 0x0010): the image "
         "holds 16-bit addresses only.\n"},
        {"record one byte past MemSize",
         HexRecords(0x1FF0, std::vector<std::uint8_t>(17, 1)),
         {"in.hex"},
         "Error:  Input image too big for output file size.  Addr = 0x2000, len = 0x1.\n"},
        {"record across MemSize",
         HexRecord(0, 0x0FF8, std::vector<std::uint8_t>(9, 1)) + HexRecord(1, 0, {}),
         {"-M", "0x1000", "in.hex"},
         "Error:  Input image too big for output file size.  Addr = 0xff8, len = 0x9.\n"},
        {"MemSize 0 holds no data",
         good,
         {"-M", "65536", "in.hex"},
         "Error:  Input image too big for output file size.  Addr = 0x0, len = 0x3.\n"},
    };
    // These are found while the output is produced: no file is created, and an output already
    // there from an earlier run stays whole.
    const std::vector<std::pair<TCase, std::string>> whileProducing = {
        {{"unrecognized first byte",
          good,
          {"-F", "0xBA", "-I", "in.hex"},
          "Error: Unrecognized first byte.  Must be even values B0-BA.\n"},
         "in.iic"},
        {{"code over the EEPROM loader",
          HexRecords(0x1E05, {1, 2}),
          {"-E", "in.hex"},
          "Error:  Code image overlaps EEPROM loader at address 0x1e05\n"},
         "in.iic"},
        {{"code at the last loader byte",
          HexRecords(0x1FFF, {1}),
          {"-e", "-F", "0xC2", "in.hex"},
          "Error:  Code image overlaps EEPROM loader at address 0x1fff\n"},
         "in.iic"},
    };
    // Its content differs from anything the converter writes, so a truncated or overwritten file
    // shows up in the comparison.
    const std::string oldOutput = "an earlier run's output";
    // Runs one case and checks the exit code, both streams and the folder. A non-empty
    // existingOutput names a file that is put there beforehand and has to survive the failure
    // unchanged.
    auto check = [&](const TCase& c, const std::string& existingOutput) {
        SCOPED_TRACE(c.Name + (existingOutput.empty() ? "" : ", over " + existingOutput));
        // The cases share one scratch folder, so whatever the previous case left is removed first.
        for (const auto& entry : fs::directory_iterator(Dir)) {
            fs::remove_all(entry.path());
        }
        if (!c.Hex.empty()) {
            Put("in.hex", c.Hex);
        }
        if (!existingOutput.empty()) {
            Put(existingOutput, oldOutput);
        }
        const TRunResult r = RunProgram(c.Args);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_EQ(r.Err, c.Err);
        EXPECT_EQ(r.Out, "Intel Hex file to HALO-USB Binary file conversion utility\n");
        // Lists whatever is in the folder except the input, so a stray temporary file is caught
        // too, not only the expected output name.
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(Dir)) {
            if (entry.path().filename() != "in.hex") {
                files.push_back(entry.path().filename().string());
            }
        }
        if (existingOutput.empty()) {
            // The message is built only when the check fails, and then the list has at least one
            // entry, so front() is valid.
            EXPECT_TRUE(files.empty()) << "no file may be created: " << files.front();
        } else {
            // The old file must be the only one left, and its content must be intact.
            EXPECT_EQ(files, std::vector<std::string>{existingOutput});
            EXPECT_EQ(Get(existingOutput), oldOutput);
        }
    };
    for (const TCase& c : cases) {
        check(c, "");
    }
    // Each case runs twice, without an output file and then over an old one. The loader cases use
    // 0x1E05 and 0x1FFF, which lie under the default limit of 0x2000, so the size check lets them
    // through and the overlap check has to stop them.
    for (const auto& [c, output] : whileProducing) {
        check(c, "");
        check(c, output);
    }
}

// Two arguments begin with a slash here: /I has to be read as a switch and the full path as the
// source. The output goes next to the source, which is the scratch folder.
TEST_F(HexpackRun, AbsoluteSourcePath) {
    Put("fw.hex", HexRecords(0x0000, {0x02, 0x00, 0x10}));
    const TRunResult r = RunProgram({"/I", (Dir / "fw.hex").string()});
    // Without a successful run there is no file to measure, so the test stops here and shows the
    // program's own message.
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // Seven header bytes, a block head of four, three data bytes, and a closing block of five: a
    // head of four and one byte.
    EXPECT_EQ(Get("fw.iic").size(), 7u + 4u + 3u + 5u);
}

// The in-process run and the program agree, messages included.
TEST_F(HexpackRun, InProcessRunMatchesTheProgram) {
    // Four bytes at 0x0100 to 0x0103. With -M 0x100 they begin exactly at the limit, so the third
    // run fails on size, while the first succeeds and the second fails on its switch.
    Put("in.hex", HexRecords(0x0100, {1, 2, 3, 4}));
    const std::vector<std::vector<std::string>> runs = {
        {"-IC", "in.hex"}, {"-X"}, {"-M", "0x100", "in.hex"}};
    for (const auto& args : runs) {
        SCOPED_TRACE(::testing::PrintToString(args));
        // Removed before each of the two runs, so that a file from an earlier run cannot pass for
        // the result of this one.
        fs::remove(Dir / "in.iic");
        const TRunResult program = RunProgram(args);
        // A missing file counts as empty text, so two runs that both fail without output still
        // compare equal.
        const std::string programFile = Exists("in.iic") ? Get("in.iic") : "";
        fs::remove(Dir / "in.iic");
        // Runs in the test's own process and finds in.hex only because the fixture made the
        // scratch folder current.
        const TRunResult inProcess = RunInProcess(args);
        const std::string inProcessFile = Exists("in.iic") ? Get("in.iic") : "";
        EXPECT_EQ(program.ExitCode, inProcess.ExitCode);
        EXPECT_EQ(program.Out, inProcess.Out);
        EXPECT_EQ(program.Err, inProcess.Err);
        EXPECT_EQ(programFile, inProcessFile);
    }
}
