#pragma once

// One plug-in library loaded by the Designer: its two exports, the identity it gave and the
// outcome of the last load or unload.

#include "TARVPlugIn.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tarv {

class CTARVPlugInManager;

// Outcome of the last Load or Unload of an entry.
enum TPlugInStatus : int32_t {
    PlugInUsable = 0,      // loaded and identified
    PlugInLoadFailed = 1,  // the library could not be loaded (or was never loaded)
    PlugInUnloaded = 2,    // the library has been unloaded
    PlugInBadIdentity = 3, // no identity export, the identity call returned 0, or bad flags
    PlugInNoExecute = 4    // an identity export but no execute export
};

class CTARVPlugInEntry {
public:
    // Keeps the whole path as given; nothing is loaded yet.
    explicit CTARVPlugInEntry(std::string_view path);
    // Unloads the library first.
    virtual ~CTARVPlugInEntry();

    CTARVPlugInEntry(const CTARVPlugInEntry&) = delete;
    CTARVPlugInEntry& operator=(const CTARVPlugInEntry&) = delete;

    // Loads the library at the path, looks up both exports and asks for the identity. True when
    // the entry is usable (status 0). A library that loaded but was refused stays loaded until
    // Unload or the destructor. A path without a '/' (which the loader would look up in the
    // library search path instead of taking it as a file), longer than PATH_MAX, holding a zero
    // byte or naming anything but a regular file is not loaded at all (status 1).
    virtual bool Load();
    // Frees a loaded library (status 2); the exports are forgotten with it.
    virtual void Unload();

    // The identity export called on `identity`; 0 without a call when there is none.
    int32_t CallGetIdentity(PlugInIdentity* identity) const;
    // The execute export called with `owner` (the main window as QWidget* cast to void*, or null)
    // and `image`; 0 without a call when there is no execute export or the identity's flags are 0.
    int32_t CallExecute(void* owner, DataImage* image) const;

    // The menu caption from the identity: at most the field's 80 bytes, up to the first zero.
    std::string Name() const;
    uint32_t Flags() const { return Identity_.Flags; }
    bool IsImport() const { return (Identity_.Flags & PlugInImport) != 0; }
    int32_t Status() const { return Status_; }
    const std::string& Path() const { return Path_; }
    const PlugInIdentity& Identity() const { return Identity_; }
    bool IsLoaded() const { return Library_ != nullptr; }

private:
    friend class CTARVPlugInManager;

    TARV_PlugInGetIdentityFunc GetIdentityFn_ = nullptr;
    TARV_PlugInExecuteFunc ExecuteFn_ = nullptr;
    // The next entry of the manager's list, owned by this one.
    std::unique_ptr<CTARVPlugInEntry> Next_;
    std::string Path_;
    void* Library_ = nullptr;
    PlugInIdentity Identity_{};
    int32_t Status_ = PlugInLoadFailed;
};

} // namespace tarv
