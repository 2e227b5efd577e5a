/*
 * Round-trip checks that report the first broken rule through Finding, which aborts, so no check
 * runs on after a failure. CheckCompileAndReadBack compiles a design, restores its waveforms from
 * snapshots, then reads its project bytes into a second document and compares bytes, compile
 * result and image. CheckSourceRoundTrip turns an image into source text, imports it and compares
 * the result with an expected image; CheckImportedImage tests an accepted import on its own. Both
 * build the expected image from a cleared one through CopyImportedFields, because the comparison
 * covers the whole struct.
 */
#include "FuzzChecks.h"

#include "DesignDoc.h"
#include "ImageFields.h"
#include "SourceGenerator.h"
#include "SourceImporter.h"
#include "TarvError.h"
#include "WformSnapshot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarv::fuzz {

namespace {

// Offset of the first byte where `a` and `b` differ, the shorter length when one is a prefix.
std::size_t FirstDifference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    std::size_t i = 0;
    // The bound is tested before the bytes, so an empty span gives 0 without a read.
    while (i < n && a[i] == b[i]) {
        ++i;
    }
    return i;
}

// A view, not a copy: it is valid only while the image lives.
std::span<const std::uint8_t> BytesOf(const DataImage& image) {
    return {reinterpret_cast<const std::uint8_t*>(&image), sizeof image};
}

std::string BankText(const TCompileResult& result) {
    // The dereference relies on every result that is not Ok carrying a FailedBank.
    return result.Ok() ? "success" : "bank " + std::to_string(*result.FailedBank) + " refused";
}

// The name fields the importer writes, each with the number of characters it keeps of a name:
// 9, and 8 for a CTL name, which the drive word follows.
template <typename Image> auto ImportedNames(Image& image) {
    using Field = std::conditional_t<std::is_const_v<Image>, const char, char>[ImageNameSize];
    // Pointers into the image, so it must outlive the list, and writing through them changes it.
    // The order is fixed: the same index in the lists of two images means the same field, which
    // CheckSourceRoundTrip relies on.
    std::vector<std::pair<Field*, std::size_t>> names;
    for (auto& name : image.BankImage[0].WaveName) {
        names.emplace_back(&name, 9);
    }
    for (auto& name : image.CtlName) {
        names.emplace_back(&name, 8);
    }
    for (auto& name : image.RdyName) {
        names.emplace_back(&name, 9);
    }
    names.emplace_back(&image.FifoFlagName, 9);
    names.emplace_back(&image.IntReadyName, 9);
    return names;
}

// The fields the importer reads copied from `from` into `to`: bank 0's descriptors, InitData and,
// when `names`, the name fields.
void CopyImportedFields(const DataImage& from, DataImage& to, bool names) {
    // EnabledBanks is not copied, so callers set it themselves. Whatever is not copied here keeps
    // its value in `to` and takes part in the later comparison.
    std::memcpy(to.BankImage[0].WaveDescriptor, from.BankImage[0].WaveDescriptor,
                sizeof to.BankImage[0].WaveDescriptor);
    std::memcpy(to.InitData, from.InitData, sizeof to.InitData);
    if (names) {
        std::memcpy(to.BankImage[0].WaveName, from.BankImage[0].WaveName,
                    sizeof to.BankImage[0].WaveName);
        std::memcpy(to.CtlName, from.CtlName, sizeof to.CtlName);
        std::memcpy(to.RdyName, from.RdyName, sizeof to.RdyName);
        std::memcpy(to.FifoFlagName, from.FifoFlagName, sizeof to.FifoFlagName);
        std::memcpy(to.IntReadyName, from.IntReadyName, sizeof to.IntReadyName);
    }
}

// A name as the source shows it: its first 8 characters.
std::string_view PrintedName(const char (&field)[ImageNameSize]) {
    return ImageNameText(field).substr(0, 8);
}

std::string_view TrimmedSpaces(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    // An empty or all-space name ends here; substr would throw on a start of npos.
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  AB " first is 2 and the last non-space is 3, so the length is 3 - 2 + 1 = 2 and "AB"
    // remains.
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string ImageDifference(const DataImage& expected, const DataImage& actual) {
    return "first difference at image offset " +
           std::to_string(FirstDifference(BytesOf(expected), BytesOf(actual)));
}

} // namespace

void Finding(const std::string& what) {
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    // Does not return, so callers need no else after a finding; a fuzzing engine sees the abort as
    // a crash on the current input.
    std::abort();
}

namespace {

// Every waveform put back from its snapshot saves as it did, in a waveform of its own and in
// itself; the design then writes the same project file.
void CheckSnapshots(TDesignDoc& doc, const std::vector<std::uint8_t>& written) {
    // The snapshot and the copy are reused for every waveform, so anything Take or Restore failed
    // to replace would carry over from the previous one and could show as a difference.
    TWformSnapshot snap;
    TWform copy;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    for (int bank = 0; bank < BankCount; ++bank) {
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            TWform& wform = doc.BankMgr().Wform(bank, wf);
            before.clear();
            SaveWform(before, wform);
            snap.Take(wform);
            snap.Restore(copy);
            after.clear();
            SaveWform(after, copy);
            if (after != before) {
                Finding("waveform " + std::to_string(wf) + " of bank " + std::to_string(bank) +
                        " restored from its snapshot saves differently: first difference at " +
                        "byte " + std::to_string(FirstDifference(before, after)) +
                        " of its record");
            }
            // Restoring in place must change nothing. That is judged once, after the loop, by the
            // bytes of the whole project.
            snap.Restore(wform);
        }
    }
    const std::vector<std::uint8_t> again = doc.ProjectBytes();
    if (again != written) {
        Finding("the design restored from the snapshots of its waveforms writes another project "
                "file: first difference at byte offset " +
                std::to_string(FirstDifference(written, again)));
    }
}

} // namespace

void CheckCompileAndReadBack(TDesignDoc& doc) {
    TCompileResult compiled;
    try {
        compiled = doc.CompileImage();
    } catch (const TTarvError&) {
        // A compile that throws ends the check without a finding, whereas a refused bank comes
        // back in the result and is still checked below.
        return;
    }
    const std::vector<std::uint8_t> written = doc.ProjectBytes();
    CheckSnapshots(doc, written);

    TDesignDoc again;
    again.FirstShow();
    try {
        again.ReadProjectBytes(written);
    } catch (const TTarvError& e) {
        Finding("a project file the document wrote (" + std::to_string(written.size()) +
                " bytes) is refused on reading: " + e.what());
    }

    // This shows only losses in what ProjectBytes writes; compiling again tests the document that
    // was read by its effect.
    const std::vector<std::uint8_t> rewritten = again.ProjectBytes();
    if (rewritten != written) {
        Finding("a written project file reads back as a different project: written " +
                std::to_string(written.size()) + " bytes, rewritten " +
                std::to_string(rewritten.size()) + " bytes, first difference at byte offset " +
                std::to_string(FirstDifference(written, rewritten)));
    }

    TCompileResult recompiled;
    try {
        recompiled = again.CompileImage();
    } catch (const TTarvError& e) {
        Finding(std::string("a written project file fails to compile after reading back, while "
                            "the design it was written from compiled: ") +
                e.what());
    }
    // Both must succeed or refuse the same bank: bank 1 refused before and success after is a
    // finding.
    if (recompiled.FailedBank != compiled.FailedBank) {
        Finding("a written project file compiles differently after reading back: " +
                BankText(compiled) + " before, " + BankText(recompiled) + " after");
    }
    if (compiled.Ok() && std::memcmp(&doc.Image(), &again.Image(), sizeof(DataImage)) != 0) {
        Finding("a written project file compiles to another image after reading back: first "
                "difference at image offset " +
                std::to_string(FirstDifference(BytesOf(doc.Image()), BytesOf(again.Image()))));
    }
}

void CheckSourceRoundTrip(const DataImage& image) {
    const std::string source = GenerateSource(image);
    DataImage back;
    // The import need not set every field, so the rest must start in the same state as in
    // `expected`.
    ClearImage(back);
    const bool accepted = ReadSourceText(source, back);
    if (GetChipFamily(image) != 0) {
        if (accepted) {
            Finding("the importer accepts the RYN2 source the generator wrote");
        }
        return;
    }

    const auto names = ImportedNames(image);
    bool plainNames = true;
    for (const auto& [field, kept] : names) {
        const std::string_view printed = PrintedName(*field);
        // A line break or "//" inside a name can disturb the reading of the text. One such name
        // clears the flag for the whole image: a refusal is then allowed and no name is compared.
        plainNames = plainNames && printed.find('\n') == std::string_view::npos &&
                     printed.find("//") == std::string_view::npos;
    }
    const bool hasArrays = image.EnabledBanks != 0;
    if (accepted && !hasArrays) {
        Finding("the importer accepts a RYN source without descriptor arrays");
    }
    if (!accepted) {
        if (hasArrays && plainNames) {
            Finding("the importer refuses the RYN source the generator wrote (" +
                    std::to_string(source.size()) + " bytes)");
        }
        return;
    }

    DataImage expected;
    ClearImage(expected);
    // An accepted import has this set to 1 whatever the source image held, so an image with 3 is
    // still expected to come back with 1.
    expected.EnabledBanks = 1;
    CopyImportedFields(image, expected, false);
    const auto expectedNames = ImportedNames(expected);
    const auto backNames = ImportedNames(back);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (plainNames) {
            // The cut to 8 comes before the trimming, so leading spaces use up characters: " CLK
            // OUTX" prints as " CLK OUT" and is expected back as "CLK OUT".
            SetImageName(*expectedNames[i].first, TrimmedSpaces(PrintedName(*names[i].first)));
        } else {
            // Names that are not plain text go unchecked.
            std::memcpy(*expectedNames[i].first, *backNames[i].first, ImageNameSize);
        }
    }
    if (std::memcmp(&expected, &back, sizeof back) != 0) {
        Finding("the RYN source the generator wrote imports as another image: " +
                ImageDifference(expected, back));
    }
}

void CheckImportedImage(const DataImage& image) {
    if (GetImageLength(image) != ImageSize || GetChipFamily(image) != 0 ||
        image.EnabledBanks != 1) {
        Finding("an accepted source leaves ImageLength " + std::to_string(GetImageLength(image)) +
                ", ChipFamily " + std::to_string(GetChipFamily(image)) + ", EnabledBanks " +
                std::to_string(image.EnabledBanks));
    }
    DataImage expected;
    ClearImage(expected);
    expected.EnabledBanks = 1;
    // The fields come from the image under test itself, so a difference can lie only outside them.
    // Their contents are not judged here.
    CopyImportedFields(image, expected, true);
    if (std::memcmp(&expected, &image, sizeof image) != 0) {
        Finding("an accepted source writes outside the fields the importer reads: " +
                ImageDifference(expected, image));
    }
    for (const auto& [field, kept] : ImportedNames(image)) {
        // Starts at the first byte past the kept characters: byte 8 for a CTL name, byte 9 for the
        // others. From there to the end the field must be zero.
        for (std::size_t i = kept; i < ImageNameSize; ++i) {
            if ((*field)[i] != '\0') {
                Finding("an accepted source gives a name longer than " + std::to_string(kept) +
                        " characters: byte " + std::to_string(i) + " of its field is set");
            }
        }
    }
}

} // namespace tarv::fuzz
