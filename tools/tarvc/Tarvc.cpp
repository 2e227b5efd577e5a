/*
 * Checks a command line of the form COMMAND INPUT -o OUTPUT, finds the command in a table and
 * calls its function, which turns the input file into the output file. The data image links the
 * commands: some read or write one as a file, while the export from a project compiles it in
 * memory and goes straight on to C source. The commands that take a project share one path, which
 * opens it in a new TDesignDoc and compiles it there. Failures are written to the error stream
 * with a "tarvc: " prefix and come back as the exit code. Usage errors return before a command
 * function is called.
 */
#include "Tarvc.h"

#include "DesignDoc.h"
#include "FileIo.h"
#include "ImageFields.h"
#include "SourceGenerator.h"
#include "SourceImporter.h"
#include "TARVPlugIn.h"
#include "TarvError.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#ifndef TARVC_VERSION
#error "TARVC_VERSION must be defined by the build"
#endif

namespace tarv {

namespace {

// Every command reads one file and writes one: `tarvc COMMAND INPUT -o OUTPUT`.
struct TJob {
    std::string Input;
    std::string Output;
};

// One row of the command table. Input and Output are text for the usage lines only; file names are
// not checked against their extensions.
struct TCommand {
    std::string_view Name;
    std::string_view Input;  // the input's placeholder in the usage line
    std::string_view Output; // the output's placeholder
    std::string_view Summary;
    int (*Run)(const TJob& job, std::ostream& err);
};

// ---- File helpers ---------------------------------------------------------------------------

// Reads the data image at `path`, which must hold exactly ImageSize bytes.
bool ReadImageFile(const std::string& path, DataImage& image, std::string& message) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    std::uintmax_t size = 0;
    const bool read = ReadRegularFile(path, ImageSize, bytes, reason, &size);
    // A failed read that reports a size above ImageSize does not stop here. It goes on to the
    // length check, whose message gives the byte count instead of the reason.
    if (!read && size <= ImageSize) {
        message = "cannot read '" + path + "': " + reason;
        return false;
    }
    // Must stay ahead of the memcpy, which takes ImageSize bytes from the vector whatever its
    // length.
    if (bytes.size() != ImageSize) {
        message = "'" + path + "' is not a data image: it holds " +
                  std::to_string(read ? bytes.size() : size) + " bytes, a data image exactly " +
                  std::to_string(ImageSize);
        return false;
    }
    // DataImage is declared as bytes only (no padding), so the file is its exact byte layout.
    static_assert(sizeof(DataImage) == ImageSize);
    std::memcpy(&image, bytes.data(), ImageSize);
    return true;
}

// The image's bytes: DataImage is declared as bytes only, so this is its exact file layout.
std::string_view ImageBytes(const DataImage& image) {
    // The view does not own the bytes, so the image must stay alive and unchanged until the view
    // has been written.
    return {reinterpret_cast<const char*>(&image), sizeof image};
}

// Replaces the job's output file by `contents` as a whole; fails with the reason.
int WriteOutput(const TJob& job, std::string_view contents, std::ostream& err) {
    // The result is already an exit code, so commands return it unchanged.
    std::string reason;
    if (!ReplaceFile(job.Output, contents, &reason)) {
        err << "tarvc: cannot write '" << job.Output << "': " << reason << '\n';
        return TarvcFailed;
    }
    return TarvcSuccess;
}

// ---- Commands -------------------------------------------------------------------------------

int RunGenerate(const TJob& job, std::ostream& err) {
    DataImage image{};
    std::string message;
    if (!ReadImageFile(job.Input, image, message)) {
        err << "tarvc: " << message << '\n';
        return TarvcFailed;
    }
    // The export plug-in's own check: the length field must cover the whole image.
    const uint32_t length = TARV_GetU32(image.ImageLength);
    // Only a length that is too small is refused. ImageSize - 1 fails here, while ImageSize + 16
    // passes and is set to ImageSize below, so the generated source comes from an image with the
    // exact length.
    if (length < ImageSize) {
        err << "tarvc: '" << job.Input << "' is refused: its ImageLength is " << length
            << ", below " << ImageSize << '\n';
        return TarvcFailed;
    }
    TARV_SetU32(image.ImageLength, ImageSize);
    return WriteOutput(job, GenerateSource(image), err);
}

int RunImport(const TJob& job, std::ostream& err) {
    DataImage image{};
    TARV_SetU32(image.ImageLength, ImageSize);
    const TSourceFileResult result = ReadSourceFile(job.Input, image);
    // Tested before the general failure so that an unreadable file is reported as "cannot read"
    // and the remaining failures as "cannot import". Both return before WriteOutput, so the output
    // file is not touched.
    if (result.Status == TSourceFileResult::Unreadable) {
        err << "tarvc: cannot read '" << job.Input << "': " << result.Reason << '\n';
        return TarvcFailed;
    }
    if (!result) {
        err << "tarvc: cannot import '" << job.Input << "': " << result.Reason << '\n';
        return TarvcFailed;
    }
    return WriteOutput(job, ImageBytes(image), err);
}

// A freshly started Designer that opens the project at `path`: creation, the first show with the
// initial chip, then the project read and its current bank shown.
bool OpenProject(TDesignDoc& doc, const std::string& path, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadRegularFile(path, MaxProjectFileBytes, bytes, reason)) {
        err << "tarvc: cannot read '" << path << "': " << reason << '\n';
        return false;
    }
    doc.FirstShow();
    // Only TTarvError is turned into a message here; other exceptions pass up to the handlers in
    // RunTarvc.
    try {
        doc.OpenProjectBytes(path, bytes);
    } catch (const TTarvError& error) {
        err << "tarvc: " << error.what() << '\n';
        return false;
    }
    return true;
}

// The export path of that Designer with the "Single Read" tab active; false, with the IDLE error
// dialog's message line, when the compiler refuses.
bool CompileProject(TDesignDoc& doc, const std::string& path, std::ostream& err) {
    if (!OpenProject(doc, path, err)) {
        return false;
    }
    const TCompileResult result = doc.CompileImage();
    if (!result.Ok()) {
        err << "tarvc: " << result.Message << '\n';
        return false;
    }
    return true;
}

// The image is taken from the document only after CompileProject succeeds, so a refused project
// writes no output.
int RunCompile(const TJob& job, std::ostream& err) {
    TDesignDoc doc;
    if (!CompileProject(doc, job.Input, err)) {
        return TarvcFailed;
    }
    return WriteOutput(job, ImageBytes(doc.Image()), err);
}

// Compiles as RunCompile does but writes C source. Unlike RunGenerate, it neither checks nor sets
// ImageLength and passes the image on as compiled.
int RunExport(const TJob& job, std::ostream& err) {
    TDesignDoc doc;
    if (!CompileProject(doc, job.Input, err)) {
        return TarvcFailed;
    }
    return WriteOutput(job, GenerateSource(doc.Image()), err);
}

int RunRebuild(const TJob& job, std::ostream& err) {
    DataImage image{};
    std::string message;
    if (!ReadImageFile(job.Input, image, message)) {
        err << "tarvc: " << message << '\n';
        return TarvcFailed;
    }
    // A freshly started Designer whose import plug-in just returned the image, then Save As.
    TDesignDoc doc;
    doc.FirstShow();
    doc.LoadFromImage(image);
    try {
        // The document writes the output itself, so WriteOutput is not used and a failure arrives
        // as an exception instead of a return code.
        doc.SaveAs(job.Output);
    } catch (const TTarvError& error) {
        err << "tarvc: " << error.what() << '\n';
        return TarvcFailed;
    }
    return TarvcSuccess;
}

// The row order is the order in the help text. Names must be unique, because the lookup stops at
// the first match.
constexpr TCommand Commands[] = {
    {"generate", "IMAGE.bin", "SOURCE.c",
     "write the C source file the export plug-in writes for a data image", RunGenerate},
    {"import", "SOURCE.c", "IMAGE.bin",
     "fill a cleared data image from a RYN TARV source file, as the import plug-in does",
     RunImport},
    {"compile", "PROJECT.tvp", "IMAGE.bin",
     "compile a project into the data image the Designer hands to an export plug-in", RunCompile},
    {"export", "PROJECT.tvp", "SOURCE.c",
     "compile a project and write the C source file the export plug-in writes for it", RunExport},
    {"rebuild", "IMAGE.bin", "PROJECT.tvp",
     "rebuild a project from a data image as the Designer does after an import, and save it",
     RunRebuild},
};

// Matches the whole name, case included, and returns nullptr if there is none. The pointer refers
// to the static table, so it stays valid.
const TCommand* FindCommand(std::string_view name) {
    for (const TCommand& command : Commands) {
        if (command.Name == name) {
            return &command;
        }
    }
    return nullptr;
}

void PrintCommandUsage(std::ostream& os, const TCommand& command) {
    os << "usage: tarvc " << command.Name << ' ' << command.Input << " -o " << command.Output
       << '\n';
}

void PrintHelp(std::ostream& os) {
    os << "usage: tarvc COMMAND INPUT -o OUTPUT\n"
          "       tarvc --help | --version\n"
          "\n"
          "Commands:\n";
    size_t width = 0;
    for (const TCommand& command : Commands) {
        // The 5 counts the space after the name and the four characters of " -o ". For "compile"
        // this gives 7 + 11 + 9 + 5 = 32, the widest row; "generate" needs 30 and is padded by
        // two.
        width =
            std::max(width, command.Name.size() + command.Input.size() + command.Output.size() + 5);
    }
    for (const TCommand& command : Commands) {
        std::string synopsis = std::string(command.Name) + ' ' + std::string(command.Input) +
                               " -o " + std::string(command.Output);
        // Only ever pads, since width is at least the length of each synopsis.
        synopsis.resize(width, ' ');
        os << "  " << synopsis << "  " << command.Summary << '\n';
    }
    os << "\n"
          "Exit status: 0 on success, 1 when the job fails, 2 for a usage error.\n";
}

// Returns the exit code so that callers can report and return in one statement. `command` is null
// while no command is known, and the hint then points to the general help.
int UsageError(std::ostream& err, const std::string& message, const TCommand* command) {
    err << "tarvc: " << message << '\n';
    if (command != nullptr) {
        PrintCommandUsage(err, *command);
    } else {
        err << "Try 'tarvc --help'.\n";
    }
    return TarvcUsageError;
}

bool IsHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

} // namespace

int RunTarvc(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        return UsageError(err, "no command given", nullptr);
    }
    const std::string& first = args.front();
    if (IsHelp(first)) {
        PrintHelp(out);
        return TarvcSuccess;
    }
    if (first == "--version") {
        out << "tarvc " << TARVC_VERSION << '\n';
        return TarvcSuccess;
    }
    const TCommand* command = FindCommand(first);
    if (command == nullptr) {
        // The empty test comes first because front() on an empty string is undefined.
        const bool option = !first.empty() && first.front() == '-';
        return UsageError(err, (option ? "unknown option '" : "unknown command '") + first + "'",
                          nullptr);
    }

    std::optional<std::string> input;
    std::optional<std::string> output;
    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Arguments are handled from left to right, so help wins over a missing input or output
        // but not over an error found earlier.
        if (!optionsEnded && IsHelp(arg)) {
            PrintCommandUsage(out, *command);
            out << "  " << command->Summary << '\n';
            return TarvcSuccess;
        }
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "-o") {
            if (output) {
                return UsageError(err, "-o given twice", command);
            }
            // The next argument is taken as the file name even if it starts with '-': `-o --help`
            // names a file called "--help".
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return UsageError(err, "-o needs a file name", command);
            }
            output = args[++i];
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            // A lone "-" is not an option and counts as the input name. After "--" a name such as
            // "-x.c" is accepted too, but so is "-o", which means the output option has to come
            // before "--".
            return UsageError(err, "unknown option '" + arg + "'", command);
        } else if (arg.empty()) {
            return UsageError(err, "empty file name", command);
        } else if (input) {
            return UsageError(err, "more than one input file", command);
        } else {
            input = arg;
        }
    }
    if (!input) {
        return UsageError(err, "no input file given", command);
    }
    if (!output) {
        return UsageError(err, "no output file given (-o)", command);
    }
    // An error the commands do not expect fails the job with its message, as the Designer's event
    // loop shows it, rather than ending the program.
    try {
        return command->Run(TJob{*input, *output}, err);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so this handler has to precede the general
        // one to be reached.
        err << "tarvc: out of memory\n";
        return TarvcFailed;
    } catch (const std::exception& error) {
        err << "tarvc: " << error.what() << '\n';
        return TarvcFailed;
    }
}

} // namespace tarv
