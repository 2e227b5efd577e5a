/*
 * Keeps plug-ins in a singly linked list in which each entry owns its successor. Add loads an
 * entry before linking it, so a refused library never enters the list. First, Next and EntryAtTag
 * share one cursor, so a lookup by tag disturbs a walk in progress.
 */
#include "TARVPlugInManager.h"

namespace tarv {

CTARVPlugInManager::~CTARVPlugInManager() {
    // One entry at a time: letting each entry delete its successor would recurse down the list.
    while (Head_ != nullptr) {
        // The move empties Next_ before the old head is deleted, so that entry's destructor finds
        // no successor to destroy.
        Head_ = std::move(Head_->Next_);
    }
    Cursor_ = nullptr;
    Count_ = 0;
}

int CTARVPlugInManager::Add(std::string_view path) {
    auto entry = std::make_unique<CTARVPlugInEntry>(path);
    if (!entry->Load()) {
        return 0;
    }
    std::unique_ptr<CTARVPlugInEntry>* tail = &Head_;
    while (*tail != nullptr) {
        // On a duplicate, the new entry is destroyed on return and gives up only its own reference
        // to the library.
        if ((*tail)->Path_ == entry->Path_) {
            return 1;
        }
        tail = &(*tail)->Next_;
    }
    *tail = std::move(entry);
    ++Count_;
    return 1;
}

CTARVPlugInEntry* CTARVPlugInManager::First() {
    Cursor_ = Head_.get();
    return Cursor_;
}

CTARVPlugInEntry* CTARVPlugInManager::Next() {
    if (Cursor_ == nullptr || Cursor_->Next_ == nullptr) {
        return nullptr;
    }
    Cursor_ = Cursor_->Next_.get();
    return Cursor_;
}

CTARVPlugInEntry* EntryAtTag(CTARVPlugInManager& manager, int tag) {
    int position = 1;
    for (CTARVPlugInEntry* entry = manager.First(); entry != nullptr; entry = manager.Next()) {
        if (position == tag) {
            return entry;
        }
        ++position;
    }
    return nullptr;
}

} // namespace tarv
