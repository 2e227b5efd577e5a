// tarvc: the command line, the exit codes and the files its commands write.

#include "Tarvc.h"

#include "DesignDoc.h"
#include "SampleDesign.h"
#include "ScratchFolder.h"
#include "SourceGenerator.h"
#include "SourceImporter.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace tarv {
namespace {

namespace fs = std::filesystem;

// Runs the tarvc command line inside the test process and checks its exit code, its two text
// streams and the files it leaves in a scratch folder. Tarvc() gathers one run into a TResult, and
// the fixtures supply inputs as raw image bytes or as saved projects. Expected output is mostly
// computed by calling the generator or the design document directly, so the command must agree
// byte for byte with the code it wraps. Failure tests also look for the output path afterwards,
// because a refused run must not leave a file there.
struct TResult {
    int Exit;
    std::string Out;
    std::string Err;
};

TResult Tarvc(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    // The run must finish before the streams are read, so its code is kept in a local first and
    // the result is built afterwards.
    const int exit = RunTarvc(args, out, err);
    return {exit, out.str(), err.str()};
}

class TarvcTest : public test::ScratchFolderTest {
protected:
    TarvcTest() : ScratchFolderTest("tarvc_") {}

    // Returns a view into the caller's image, not a copy, so the image must outlive its use. The
    // length is fixed at sizeof image, so zero bytes inside the image are kept and do not end the
    // data.
    static std::string_view Bytes(const DataImage& image) {
        return {reinterpret_cast<const char*>(&image), sizeof image};
    }
};

TEST_F(TarvcTest, UsageErrorsExitWith2) {
    // The input is a valid image, so a refusal in the cases below comes from the arguments and not
    // from the file.
    Write(PathOf("in.bin"), Bytes(*test::RynImage()));
    const std::string in = PathOf("in.bin");
    const std::string out = PathOf("out.c");
    // The rows cover no command, unknown commands and options, missing input or output, -o without
    // a value, repeated input or -o, and a surplus argument. An empty string counts as a missing
    // name: both "-o" "" and an empty input must give 2, not the 1 of a file that cannot be
    // opened.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate", in, "-o", out},
        {"--frobnicate"},
        {"generate"},
        {"generate", in},
        {"generate", "-o", out},
        {"generate", in, "-o"},
        {"generate", in, "-o", ""},
        {"generate", in, in, "-o", out},
        {"generate", in, "-o", out, "-o", out},
        {"generate", "-x", in, "-o", out},
        {"generate", "", "-o", out},
        {"compile", in},
        {"rebuild", "-o", out},
        {"export", in, "-o", out, "extra"},
    };
    for (const auto& args : cases) {
        const TResult result = Tarvc(args);
        // The arguments are quoted so that an empty one still shows up as '' in a failure message.
        std::string line;
        for (const auto& arg : args) {
            line += "'" + arg + "' ";
        }
        EXPECT_EQ(result.Exit, 2) << line;
        EXPECT_FALSE(result.Err.empty()) << line;
        EXPECT_FALSE(fs::exists(out)) << line;
    }
}

// Both spellings of the help option must print the same text, and help after a command prints that
// command's own usage line and exits with 0. The expected version is a string literal macro,
// joined to its neighbours when the test is compiled.
TEST_F(TarvcTest, HelpListsTheCommandsAndVersionComesFromTheBuild) {
    const TResult help = Tarvc({"--help"});
    EXPECT_EQ(help.Exit, 0);
    for (const char* synopsis :
         {"compile PROJECT.tvp -o IMAGE.bin", "rebuild IMAGE.bin -o PROJECT.tvp",
          "export PROJECT.tvp -o SOURCE.c", "generate IMAGE.bin -o SOURCE.c",
          "import SOURCE.c -o IMAGE.bin"}) {
        EXPECT_NE(help.Out.find(synopsis), std::string::npos) << synopsis << "\n" << help.Out;
    }
    EXPECT_EQ(Tarvc({"-h"}).Out, help.Out);
    const TResult commandHelp = Tarvc({"generate", "--help"});
    EXPECT_EQ(commandHelp.Exit, 0);
    EXPECT_NE(commandHelp.Out.find("usage: tarvc generate IMAGE.bin -o SOURCE.c"),
              std::string::npos);

    const TResult version = Tarvc({"--version"});
    EXPECT_EQ(version.Exit, 0);
    EXPECT_EQ(version.Out, "tarvc " TARVC_EXPECTED_VERSION "\n");
}

TEST_F(TarvcTest, GenerateWritesThePlugInsFile) {
    auto image = test::RynImage();
    // A length field above the image size passes the plug-in's check, which then sets it.
    TARV_SetU32(image->ImageLength, 9999);
    // The file is written while the field still holds 9999. Its size is still exactly one image,
    // so only the length field is out of the ordinary.
    Write(PathOf("in.bin"), Bytes(*image));
    const TResult result = Tarvc({"generate", PathOf("in.bin"), "-o", PathOf("TARV.c")});
    EXPECT_EQ(result.Exit, 0) << result.Err;
    // The expected source is generated from an image whose length is already corrected, so the
    // comparison fails if the command passes 9999 on to the generator.
    TARV_SetU32(image->ImageLength, ImageSize);
    EXPECT_EQ(Read(PathOf("TARV.c")), GenerateSource(*image));
}

TEST_F(TarvcTest, GenerateFailuresExitWith1AndWriteNothing) {
    const std::string image(Bytes(*test::RynImage()));
    std::string shortLength = image;
    // The length is stored low byte first at the start of the image: 2478 is 0x09AE, so changing
    // the first byte to 0xAD gives 0x09AD, or 2477. The file keeps its 2478 bytes and passes the
    // size check, which leaves the field check to refuse it.
    shortLength[0] = char(0xAD); // ImageLength 2477
    Write(PathOf("0.bin"), "");
    Write(PathOf("2477.bin"), image.substr(0, 2477));
    Write(PathOf("2479.bin"), image + "x");
    Write(PathOf("big.bin"), image + std::string(100000, 'x'));
    Write(PathOf("length.bin"), shortLength);
    Write(PathOf("good.bin"), image);
    fs::create_directories(Dir / "folder.bin");
    struct TCase {
        std::string Input;
        std::string Output;
        std::string Message;
    };
    // A file must hold exactly 2478 bytes: one less and one more are both refused, and the message
    // gives the real size, such as 2478 + 100000 = 102478. This is stricter than the length field,
    // which may be too large. The last row has a good input, so its failure comes from the output
    // folder that does not exist.
    const TCase cases[] = {
        {"missing.bin", "out.c", "cannot read"},
        {"folder.bin", "out.c", "cannot read"},
        {"0.bin", "out.c", "holds 0 bytes"},
        {"2477.bin", "out.c", "holds 2477 bytes"},
        {"2479.bin", "out.c", "holds 2479 bytes"},
        {"big.bin", "out.c", "holds 102478 bytes"},
        {"length.bin", "out.c", "ImageLength is 2477"},
        {"good.bin", "no/such/folder/out.c", "cannot write"},
    };
    for (const TCase& c : cases) {
        const TResult result = Tarvc({"generate", PathOf(c.Input), "-o", PathOf(c.Output)});
        EXPECT_EQ(result.Exit, 1) << c.Input;
        EXPECT_NE(result.Err.find(c.Message), std::string::npos) << c.Input << ": " << result.Err;
        EXPECT_FALSE(fs::exists(PathOf("out.c"))) << c.Input;
    }
}

TEST_F(TarvcTest, ImportReadsBackWhatGenerateWrote) {
    auto image = test::RynImage();
    Write(PathOf("in.bin"), Bytes(*image));
    // The import below reads this file, so the test stops here if generating fails.
    ASSERT_EQ(Tarvc({"generate", PathOf("in.bin"), "-o", PathOf("TARV.c")}).Exit, 0);
    const TResult result = Tarvc({"import", PathOf("TARV.c"), "-o", PathOf("back.bin")});
    ASSERT_EQ(result.Exit, 0) << result.Err;
    const std::string back = Read(PathOf("back.bin"));
    // Checked with ASSERT because the memcpy below reads ImageSize bytes from the string.
    ASSERT_EQ(back.size(), size_t(ImageSize));
    DataImage read;
    std::memcpy(&read, back.data(), ImageSize);
    // The source does not carry the whole image: the import sets the full length, leaves the chip
    // family at 0 and enables bank 0 alone. For that reason the test compares chosen fields
    // instead of the complete image.
    EXPECT_EQ(TARV_GetU32(read.ImageLength), uint32_t(ImageSize));
    EXPECT_EQ(TARV_GetU32(read.ChipFamily), 0u);
    EXPECT_EQ(read.EnabledBanks, 1);
    EXPECT_EQ(std::memcmp(read.BankImage[0].WaveDescriptor, image->BankImage[0].WaveDescriptor,
                          sizeof read.BankImage[0].WaveDescriptor),
              0);
    EXPECT_EQ(std::memcmp(read.InitData, image->InitData, sizeof read.InitData), 0);
    // The template prints names in 8 characters: longer ones come back cut.
    EXPECT_STREQ(read.BankImage[0].WaveName[0], "SnglRead");
    EXPECT_STREQ(read.BankImage[0].WaveName[1], "SingleWr");
    EXPECT_STREQ(read.CtlName[1], "nOE");
    EXPECT_STREQ(read.RdyName[0], "BUSY");
    EXPECT_STREQ(read.FifoFlagName, "FF");
    EXPECT_STREQ(read.IntReadyName, "IntRdy");
}

TEST_F(TarvcTest, ImportFailuresExitWith1AndWriteNothing) {
    Write(PathOf("junk.c"), "int main(void) { return 0; }\r\n");
    fs::create_directories(Dir / "folder.c");
    // Far larger than any source: refused at once by its size (sparse, so it costs no disk).
    Write(PathOf("huge.c"), GenerateSource(*test::RynImage()));
    // The file begins with a valid generated source and is then extended to 2 GiB, so its size is
    // the reason for the refusal and not its text. The cast comes before the shift because 2 << 30
    // does not fit in a 32-bit int.
    fs::resize_file(Dir / "huge.c", std::uintmax_t(2) << 30);
    // Messages are compared whole here, including the path and the line end, so rewording one in
    // the importer or the command breaks this test.
    const struct {
        const char* Input;
        std::string Message;
    } cases[] = {
        {"missing.c", "cannot read '" + PathOf("missing.c") + "': No such file or directory\n"},
        {"folder.c", "cannot read '" + PathOf("folder.c") + "': not a regular file\n"},
        {"junk.c", "cannot import '" + PathOf("junk.c") +
                       "': it is not a RYN TARV source file the importer can read\n"},
        {"huge.c", "cannot import '" + PathOf("huge.c") +
                       "': it holds 2147483648 bytes, more than the 1048576 a TARV source file "
                       "may have\n"},
    };
    for (const auto& c : cases) {
        const TResult result = Tarvc({"import", PathOf(c.Input), "-o", PathOf("out.bin")});
        EXPECT_EQ(result.Exit, 1) << c.Input;
        EXPECT_EQ(result.Err, "tarvc: " + c.Message) << c.Input;
        EXPECT_FALSE(fs::exists(PathOf("out.bin"))) << c.Input;
    }
}

// ---- compile, export, rebuild

class TarvcProjectTest : public TarvcTest {
protected:
    // A designed project saved with Save As; `change` may alter the design first.
    std::string SaveSample(const std::string& name, const TSampleOptions& options,
                           void (*change)(TDesignDoc&) = nullptr) {
        TDesignDoc doc;
        BuildSampleDesign(doc, options);
        // The change is made before saving so that it reaches the project file. It is a plain
        // function pointer, so a lambda passed here cannot capture anything.
        if (change != nullptr) {
            change(doc);
        }
        doc.SaveAs(PathOf(name));
        return PathOf(name);
    }

    // What a freshly started Designer compiles from the project file.
    static std::string DesignerImage(const std::string& project) {
        TDesignDoc doc;
        doc.FirstShow();
        // EXPECT is used because ASSERT returns without a value and cannot be used in a function
        // that returns a string. After a failure the function still returns whatever image the
        // document holds.
        EXPECT_TRUE(doc.OpenProjectFile(project));
        EXPECT_TRUE(doc.CompileImage().Ok());
        // Copied into a string because Bytes gives only a view and doc is destroyed on return.
        return std::string(Bytes(doc.Image()));
    }
};

TEST_F(TarvcProjectTest, CompileAndExportWriteWhatTheDesignerHandsToThePlugIn) {
    const std::string project = SaveSample("design.tvp", {.Banks = 8});
    const TResult compile = Tarvc({"compile", project, "-o", PathOf("image.bin")});
    ASSERT_EQ(compile.Exit, 0) << compile.Err;
    const std::string image = Read(PathOf("image.bin"));
    ASSERT_EQ(image.size(), std::size_t(ImageSize));
    // The command's image is compared with one compiled by a separate document that opened the
    // same file, so a setting lost between loading and compiling shows up here.
    EXPECT_EQ(image, DesignerImage(project));

    const TResult exported = Tarvc({"export", project, "-o", PathOf("TARV.c")});
    ASSERT_EQ(exported.Exit, 0) << exported.Err;
    DataImage compiled;
    std::memcpy(&compiled, image.data(), ImageSize);
    EXPECT_EQ(Read(PathOf("TARV.c")), GenerateSource(compiled));
    // ... which is what generate writes for the compiled image.
    ASSERT_EQ(Tarvc({"generate", PathOf("image.bin"), "-o", PathOf("gen.c")}).Exit, 0);
    EXPECT_EQ(Read(PathOf("gen.c")), Read(PathOf("TARV.c")));
}

TEST_F(TarvcProjectTest, RebuildSavesTheImportedDesign) {
    const std::string project = SaveSample("design.tvp", {.Banks = 2, .WithFlowState = false});
    ASSERT_EQ(Tarvc({"compile", project, "-o", PathOf("image.bin")}).Exit, 0);
    const TResult rebuild = Tarvc({"rebuild", PathOf("image.bin"), "-o", PathOf("back.tvp")});
    ASSERT_EQ(rebuild.Exit, 0) << rebuild.Err;

    // The rebuilt project is what the Designer saves after the import, and it compiles back to
    // the same bank 0.
    TDesignDoc doc;
    // The same steps in the same order as a Designer session: first show, load the image, then
    // take the project bytes. The files are compared byte for byte, so saving must give identical
    // output for identical designs.
    doc.FirstShow();
    DataImage image;
    std::memcpy(&image, Read(PathOf("image.bin")).data(), ImageSize);
    doc.LoadFromImage(image);
    const std::vector<std::uint8_t> expected = doc.ProjectBytes();
    EXPECT_EQ(Read(PathOf("back.tvp")),
              std::string(reinterpret_cast<const char*>(expected.data()), expected.size()));
    // Closes the circle from image to project and back to image. The comparison covers the wave
    // descriptors of bank 0, although the sample was built with two banks.
    const std::string again = DesignerImage(PathOf("back.tvp"));
    DataImage back;
    std::memcpy(&back, again.data(), ImageSize);
    EXPECT_EQ(std::memcmp(back.BankImage[0].WaveDescriptor, image.BankImage[0].WaveDescriptor,
                          sizeof back.BankImage[0].WaveDescriptor),
              0);
}

TEST_F(TarvcProjectTest, FailuresExitWith1AndWriteNothing) {
    const std::string good = SaveSample("good.tvp", {.Banks = 1});
    // Raises the end of the first control band in one waveform of bank index 2, so that its idle
    // level no longer matches within the bank. The message counts banks from 1, which is why the
    // rows below expect bank #3.
    const std::string idle = SaveSample("idle.tvp", {.Banks = 4}, [](TDesignDoc& doc) {
        doc.BankMgr().Wform(2, 1).Band(FirstCtrlBand).RightMost()->AsCtrl()->Level =
            CtlLevels::High;
    });
    std::string damaged = Read(good);
    // Half of a valid project still starts like one, so the loader has to notice that the rest is
    // missing.
    damaged.resize(damaged.size() / 2);
    Write(PathOf("damaged.tvp"), damaged);
    Write(PathOf("short.bin"), std::string(100, '\0'));
    fs::create_directories(Dir / "folder.tvp");
    ASSERT_EQ(::mkfifo(PathOf("fifo.tvp").c_str(), 0600), 0); // no writer: must not block

    struct TCase {
        std::string Command;
        std::string Input;
        std::string Message;
    };
    // Both commands that compile must report the idle conflict, and export must stop there without
    // writing a source. The pipe is given to rebuild as well as compile, since each has to check
    // the file type before reading.
    const TCase cases[] = {
        {"compile", "missing.tvp", "cannot read"},
        {"compile", "folder.tvp", "cannot read"},
        {"compile", "fifo.tvp", "not a regular file"},
        {"compile", "damaged.tvp", "damaged"},
        {"compile", "idle.tvp",
         "tarvc: Inconsistent IDLE states were found in the waveforms of bank #3.\n"},
        {"export", "idle.tvp", "bank #3."},
        {"export", "missing.tvp", "cannot read"},
        {"rebuild", "missing.bin", "cannot read"},
        {"rebuild", "short.bin", "holds 100 bytes"},
        {"rebuild", "fifo.tvp", "not a regular file"},
    };
    for (const TCase& c : cases) {
        const TResult result = Tarvc({c.Command, PathOf(c.Input), "-o", PathOf("out")});
        EXPECT_EQ(result.Exit, 1) << c.Command << ' ' << c.Input;
        EXPECT_NE(result.Err.find(c.Message), std::string::npos)
            << c.Command << ' ' << c.Input << ": " << result.Err;
        EXPECT_FALSE(fs::exists(PathOf("out"))) << c.Command << ' ' << c.Input;
    }
    // Uses the good project so that loading and compiling succeed and the failure comes from
    // writing the output.
    const TResult unwritable = Tarvc({"compile", good, "-o", PathOf("no/such/folder/x.bin")});
    EXPECT_EQ(unwritable.Exit, 1);
    EXPECT_NE(unwritable.Err.find("cannot write"), std::string::npos) << unwritable.Err;
}

} // namespace
} // namespace tarv
