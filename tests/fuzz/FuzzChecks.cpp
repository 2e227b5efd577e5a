#include "FuzzChecks.h"

#include "DesignDoc.h"
#include "TarvError.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace tarv::fuzz {

namespace {

// Offset of the first byte where `a` and `b` differ, the shorter length when one is a prefix.
std::size_t FirstDifference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    std::size_t i = 0;
    while (i < n && a[i] == b[i]) {
        ++i;
    }
    return i;
}

std::span<const std::uint8_t> BytesOf(const DataImage& image) {
    return {reinterpret_cast<const std::uint8_t*>(&image), sizeof image};
}

std::string BankText(const TCompileResult& result) {
    return result.Ok() ? "success" : "bank " + std::to_string(*result.FailedBank) + " refused";
}

} // namespace

void Finding(const std::string& what) {
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void CheckCompileAndReadBack(TDesignDoc& doc) {
    TCompileResult compiled;
    try {
        compiled = doc.CompileImage();
    } catch (const TTarvError&) {
        return;
    }
    const std::vector<std::uint8_t> written = doc.ProjectBytes();

    TDesignDoc again;
    again.FirstShow();
    try {
        again.ReadProjectBytes(written);
    } catch (const TTarvError& e) {
        Finding("a project file the document wrote (" + std::to_string(written.size()) +
                " bytes) is refused on reading: " + e.what());
    }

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

} // namespace tarv::fuzz
