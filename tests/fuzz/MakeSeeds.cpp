// Writes the seed corpus of the fuzz targets with the real document code:
//
//     fuzz_seeds OUTDIR    (writes OUTDIR/project/*.tvp, OUTDIR/image/*.bin, OUTDIR/source/*.c
//                           and OUTDIR/hexpack/*.hxp)
//
// Projects: a new project saved at once, designed RYN and RYN2 (tri-state) projects, and damaged
// files made from them. Images: compiled ones, a cleared one, one of all 0xFF bytes and one as
// the import plug-in makes it from the exported source. Sources: the export plug-in's files for
// the compiled images, one with LF line ends, one without its wave names, one with a line far
// longer than the importer keeps, one cut short.
// HEXPACK inputs: a command line, a line feed and the source: the SDCC-built firmware of the
// HEXPACK tests with every output type, and raw bytes loaded from one of them.

#include "DesignDoc.h"
#include "Hexpack.h"
#include "ImageFields.h"
#include "ProjectFile.h"
#include "SampleDesign.h"
#include "SourceGenerator.h"
#include "SourceImporter.h"
#include "TarvError.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarv::TDesignDoc;
using Bytes = std::vector<std::uint8_t>;

void WriteFile(const fs::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        throw tarv::TTarvError("cannot write " + path.string());
    }
    std::printf("%s (%zu bytes)\n", path.string().c_str(), size);
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    WriteFile(path, bytes.data(), bytes.size());
}

void WriteImage(const fs::path& path, const DataImage& image) {
    WriteFile(path, &image, sizeof image);
}

// Byte offset of the state count of the first waveform record: after the header, the bank
// section's counts, flags and transaction map (26 bytes) and the first waveform's name line.
std::size_t FirstStateCountOffset(const TDesignDoc& doc) {
    Bytes header;
    tarv::WriteProjectHeader(header, doc.Config().GetHeader());
    return header.size() + 26 + doc.BankMgr().GetWformName(0, 0).size() + 2;
}

Bytes WithLoneLineFeeds(const Bytes& bytes) {
    Bytes out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!(bytes[i] == 0x0D && i + 1 < bytes.size() && bytes[i + 1] == 0x0A)) {
            out.push_back(bytes[i]);
        }
    }
    return out;
}

void WriteText(const fs::path& path, const std::string& text) {
    WriteFile(path, text.data(), text.size());
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in) {
        throw tarv::TTarvError("cannot read " + path.string());
    }
    return text;
}

std::string Without(std::string text, std::string_view from, std::string_view to) {
    const std::size_t begin = text.find(from);
    const std::size_t end = text.find(to, begin);
    if (begin == std::string::npos || end == std::string::npos) {
        throw tarv::TTarvError("the generated source lacks " + std::string(from));
    }
    text.erase(begin, end - begin);
    return text;
}

std::string WithLineFeedsOnly(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

void MakeHexpackSeeds(const fs::path& dir) {
    const fs::path firmware = HEXPACK_FIRMWARE_DIR;
    const std::string blink = ReadText(firmware / "blink.ihx");
    const std::string table = ReadText(firmware / "table.ihx");
    const std::string timer = ReadText(firmware / "timer.ihx");
    WriteText(dir / "bix-blink.hxp", "\n" + blink);
    WriteText(dir / "iic-table.hxp", "-I\n" + table);
    WriteText(dir / "iic-compressed-c2-table.hxp", "-IC -F 0xC2 -C 0x41\n" + table);
    WriteText(dir / "iic-loader-timer.hxp", "-E -V 0x04b4 -P 0x1002\n" + timer);
    WriteText(dir / "iic-b6-release-blink.hxp", "-i -r -f 0xB6 -M 0x4000\n" + blink);
    WriteText(dir / "a51-timer.hxp", "-A -S timer -O timer.a51\n" + timer);
    WriteText(dir / "a51-compressed-table.hxp", "/a /IC -S tbl\n" + table);

    // The first KiB of a firmware image as a raw source.
    tarv::hexpack::TImage image;
    tarv::hexpack::LoadIntelHex(table, tarv::hexpack::kDefaultMemSize, image);
    const std::string raw(image.Bytes.begin(), image.Bytes.begin() + 1024);
    WriteText(dir / "raw-bix.hxp", "-BI -M 1024\n" + raw);
    WriteText(dir / "raw-iic.hxp", "-BIIC\n" + raw);
}

void Compile(TDesignDoc& doc) {
    if (!doc.CompileImage().Ok()) {
        throw tarv::TTarvError("the sample design does not compile");
    }
}

void MakeSeeds(const fs::path& dir) {
    const fs::path projects = dir / "project";
    const fs::path images = dir / "image";
    const fs::path sources = dir / "source";
    const fs::path hexpack = dir / "hexpack";
    fs::create_directories(projects);
    fs::create_directories(images);
    fs::create_directories(sources);
    fs::create_directories(hexpack);

    TDesignDoc fresh;
    fresh.FirstShow();
    fresh.NewProject(fresh.Config().Chip());
    WriteBytes(projects / "new-project.tvp", fresh.ProjectBytes());

    TDesignDoc ryn;
    tarv::BuildSampleDesign(ryn, {.Banks = 1, .ChipIndex = 2, .WithFlowState = false});
    const Bytes rynBytes = ryn.ProjectBytes();
    WriteBytes(projects / "ryn-1-bank.tvp", rynBytes);

    TDesignDoc ryn2;
    tarv::BuildSampleDesign(ryn2, {.Banks = 2, .ChipIndex = 5, .Tristatable = true});
    const Bytes ryn2Bytes = ryn2.ProjectBytes();
    WriteBytes(projects / "ryn2-2-banks-tristate.tvp", ryn2Bytes);

    WriteBytes(
        projects / "damaged-truncated.tvp",
        Bytes(ryn2Bytes.begin(), ryn2Bytes.begin() + static_cast<long>(ryn2Bytes.size() / 2)));

    Bytes huge = rynBytes;
    const std::size_t count = FirstStateCountOffset(ryn);
    huge.at(count) = 0xFF;
    huge.at(count + 1) = 0xFF;
    huge.at(count + 2) = 0xFF;
    huge.at(count + 3) = 0x7F;
    WriteBytes(projects / "damaged-huge-count.tvp", huge);

    WriteBytes(projects / "damaged-lone-lf.tvp", WithLoneLineFeeds(rynBytes));

    Compile(ryn);
    WriteImage(images / "compiled-ryn.bin", ryn.Image());
    Compile(ryn2);
    WriteImage(images / "compiled-ryn2-tristate.bin", ryn2.Image());

    DataImage image;
    tarv::ClearImage(image);
    WriteImage(images / "cleared.bin", image);

    std::memset(&image, 0xFF, sizeof image);
    WriteImage(images / "all-ff.bin", image);

    // What the import plug-in returns for the source the export plug-in wrote.
    tarv::ClearImage(image);
    if (!tarv::ReadSourceText(tarv::GenerateSource(ryn.Image()), image)) {
        throw tarv::TTarvError("the importer refuses the exported source");
    }
    WriteImage(images / "imported-ryn.bin", image);

    const std::string rynSource = tarv::GenerateSource(ryn.Image());
    WriteText(sources / "generated-ryn.src", rynSource);
    WriteText(sources / "generated-ryn2-tristate.src", tarv::GenerateSource(ryn2.Image()));
    WriteText(sources / "generated-ryn-lf.src", WithLineFeedsOnly(rynSource));
    WriteText(sources / "generated-ryn-no-wave-names.src",
              Without(rynSource, "// TARV Wave Names", "// TARV Ctrl Outputs"));
    WriteText(sources / "damaged-truncated.src", rynSource.substr(0, rynSource.size() * 3 / 4));
    // A comment line longer than the importer keeps of a line, ahead of the arrays.
    std::string longLine = rynSource;
    longLine.insert(longLine.find("// TARV Program Code"),
                    "// " + std::string(3 * tarv::MaxSourceLineBytes, '-') + "\r\n");
    WriteText(sources / "generated-ryn-long-line.src", longLine);

    MakeHexpackSeeds(hexpack);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    try {
        MakeSeeds(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
