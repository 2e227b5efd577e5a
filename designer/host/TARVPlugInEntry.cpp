#include "TARVPlugInEntry.h"

#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>

namespace tarv {

namespace {

// A path the loader takes as a file name and nothing else, naming a regular file: opening a
// named pipe or a device would wait for a writer.
bool IsLoadablePath(const std::string& path) {
    struct stat file {};
    return path.find('/') != std::string::npos && path.size() < PATH_MAX &&
           path.find('\0') == std::string::npos && ::stat(path.c_str(), &file) == 0 &&
           S_ISREG(file.st_mode);
}

} // namespace

CTARVPlugInEntry::CTARVPlugInEntry(std::string_view path) : Path_(path) {}

CTARVPlugInEntry::~CTARVPlugInEntry() {
    CTARVPlugInEntry::Unload();
}

bool CTARVPlugInEntry::Load() {
    // Loading again starts from nothing rather than stacking a second reference to the library.
    Unload();
    Identity_ = PlugInIdentity{};
    if (!IsLoadablePath(Path_)) {
        Status_ = PlugInLoadFailed;
        return false;
    }
    Library_ = ::dlopen(Path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (Library_ == nullptr) {
        Status_ = PlugInLoadFailed;
        return false;
    }
    GetIdentityFn_ = reinterpret_cast<TARV_PlugInGetIdentityFunc>(
        ::dlsym(Library_, TARV_PLUGIN_GET_IDENTITY_NAME));
    ExecuteFn_ =
        reinterpret_cast<TARV_PlugInExecuteFunc>(::dlsym(Library_, TARV_PLUGIN_EXECUTE_NAME));
    if (GetIdentityFn_ == nullptr) {
        Status_ = PlugInBadIdentity;
        return false;
    }
    if (ExecuteFn_ == nullptr) {
        Status_ = PlugInNoExecute;
        return false;
    }
    Identity_.Size = PlugInIdentitySize;
    if (CallGetIdentity(&Identity_) == 0) {
        Status_ = PlugInBadIdentity;
        return false;
    }
    // Exactly one of import and export; other bits are not looked at.
    const uint32_t kind = Identity_.Flags & (PlugInImport | PlugInExport);
    if (kind == 0 || kind == (PlugInImport | PlugInExport)) {
        Status_ = PlugInBadIdentity;
        return false;
    }
    Status_ = PlugInUsable;
    return true;
}

void CTARVPlugInEntry::Unload() {
    if (Library_ == nullptr) {
        return;
    }
    // The functions go with the library: calling one afterwards would jump into unmapped code.
    GetIdentityFn_ = nullptr;
    ExecuteFn_ = nullptr;
    ::dlclose(Library_);
    Library_ = nullptr;
    Status_ = PlugInUnloaded;
}

int32_t CTARVPlugInEntry::CallGetIdentity(PlugInIdentity* identity) const {
    return GetIdentityFn_ == nullptr ? 0 : GetIdentityFn_(identity);
}

int32_t CTARVPlugInEntry::CallExecute(void* owner, DataImage* image) const {
    if (ExecuteFn_ == nullptr || Identity_.Flags == 0) {
        return 0;
    }
    return ExecuteFn_(owner, image);
}

std::string CTARVPlugInEntry::Name() const {
    return std::string(Identity_.Name, ::strnlen(Identity_.Name, PlugInNameSize));
}

} // namespace tarv
