#pragma once

#include "ActPt.h"

#include <memory>
#include <vector>

namespace tarv {

class TWform;

// One signal row of a waveform. It owns the points placed on it, in the order they were added
// (the order project files keep); SortByLeft puts them in horizontal order. Points are added and
// removed through the waveform, which keeps its own list of them in step.
class TWformBand {
public:
    TWformBand() = default;
    TWformBand(const TWformBand&) = delete;
    TWformBand& operator=(const TWformBand&) = delete;

    int Index() const { return Index_; }
    const std::vector<std::unique_ptr<TActPt>>& ActPts() const { return ActPts_; }
    bool Empty() const { return ActPts_.empty(); }

    // The point with the greatest Left (of equal ones the last in list order); null when empty.
    TActPt* RightMost() const;

    // A point of this band whose Left is `left`, other than `except`; null when there is none.
    TActPt* FindAt(int left, const TActPt* except = nullptr) const;

    // Whether `pt` is one of this band's points. Compares addresses only, so a pointer to a point
    // that has since been deleted may be asked about.
    bool Holds(const TActPt* pt) const;

    // Sorts the band's list by Left, keeping the list order of equal positions.
    void SortByLeft();

private:
    friend class TWform;

    int Index_ = 0;
    std::vector<std::unique_ptr<TActPt>> ActPts_;
};

} // namespace tarv
