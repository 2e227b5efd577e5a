// Writes the seed corpus of the fuzz targets with the real document code:
//
//     fuzz_seeds OUTDIR    (writes OUTDIR/project/*.tvp and OUTDIR/image/*.bin)
//
// Projects: a new project saved at once, designed RYN and RYN2 (tri-state) projects, and damaged
// files made from them. Images: compiled ones, a cleared one, one of all 0xFF bytes and one as
// the import plug-in makes it from the exported source.

#include "DesignDoc.h"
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
#include <string>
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

void Compile(TDesignDoc& doc) {
    if (!doc.CompileImage().Ok()) {
        throw tarv::TTarvError("the sample design does not compile");
    }
}

void MakeSeeds(const fs::path& dir) {
    const fs::path projects = dir / "project";
    const fs::path images = dir / "image";
    fs::create_directories(projects);
    fs::create_directories(images);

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
