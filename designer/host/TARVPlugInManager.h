#pragma once

// The Designer's plug-in list: the usable plug-ins in the order they were added, each loaded until
// the manager goes, with a cursor for walking the list.

#include "TARVPlugInEntry.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace tarv {

class CTARVPlugInManager {
public:
    CTARVPlugInManager() = default;
    // Deletes the entries from the head on, each unloading its library.
    ~CTARVPlugInManager();

    CTARVPlugInManager(const CTARVPlugInManager&) = delete;
    CTARVPlugInManager& operator=(const CTARVPlugInManager&) = delete;

    // Loads the library at `path` and appends it: 1 when it was added or an entry with the same
    // path (compared byte by byte) is already listed, 0 when it failed to load or to identify
    // itself (nothing is kept of it then).
    int Add(std::string_view path);

    // Puts the cursor on the first entry and returns it (null for an empty list).
    CTARVPlugInEntry* First();
    // Moves the cursor to the next entry and returns it; null, with the cursor left where it is,
    // when the cursor is null or on the last entry.
    CTARVPlugInEntry* Next();

    int32_t Count() const { return Count_; }

private:
    int32_t Count_ = 0;
    std::unique_ptr<CTARVPlugInEntry> Head_;
    CTARVPlugInEntry* Cursor_ = nullptr;
};

// The entry a plug-in menu item with this Tag runs: the list walked with First and Next, counting
// from 1; null when there is no such entry. Moves the manager's cursor.
CTARVPlugInEntry* EntryAtTag(CTARVPlugInManager& manager, int tag);

} // namespace tarv
