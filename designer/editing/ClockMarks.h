#pragma once

#include "CycleGrid.h"

#include <array>

namespace tarv {

// The clock row's marked cells: a cell is marked while its column begins with a decision point.
class TClockMarks {
public:
    bool Marked(int column) const { return IsColumn(column) && Cells_[column]; }

    // Sets one cell; returns whether it changed. Columns outside the grid are ignored.
    bool Set(int column, bool marked) {
        if (!IsColumn(column) || Cells_[column] == marked) {
            return false;
        }
        Cells_[column] = marked;
        return true;
    }

    bool operator==(const TClockMarks&) const = default;

private:
    static constexpr bool IsColumn(int column) { return column >= 0 && column < CycleCount; }

    std::array<bool, CycleCount> Cells_{};
};

} // namespace tarv
