/*
 * Answers questions about one band's own points by scanning its list, and sorts that list by Left
 * on request.
 */
#include "WformBand.h"

#include "SortByLeft.h"

#include <algorithm>

namespace tarv {

TActPt* TWformBand::RightMost() const {
    TActPt* best = nullptr;
    for (const auto& pt : ActPts_) {
        // The whole list is scanned because it may be in order of adding; >= lets a later point
        // win a tie.
        if (best == nullptr || pt->Left >= best->Left) {
            best = pt.get();
        }
    }
    return best;
}

TActPt* TWformBand::FindAt(int left, const TActPt* except) const {
    for (const auto& pt : ActPts_) {
        if (pt->Left == left && pt.get() != except) {
            return pt.get();
        }
    }
    return nullptr;
}

bool TWformBand::Holds(const TActPt* pt) const {
    return std::any_of(ActPts_.begin(), ActPts_.end(),
                       [pt](const std::unique_ptr<TActPt>& p) { return p.get() == pt; });
}

void TWformBand::SortByLeft() {
    detail::SortByLeft(ActPts_, [](const std::unique_ptr<TActPt>& pt) { return pt->Left; });
}

} // namespace tarv
