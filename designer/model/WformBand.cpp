#include "WformBand.h"

#include "SortByLeft.h"

namespace tarv {

TActPt* TWformBand::RightMost() const {
    TActPt* best = nullptr;
    for (const auto& pt : ActPts_) {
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

void TWformBand::SortByLeft() {
    detail::SortByLeft(ActPts_, [](const std::unique_ptr<TActPt>& pt) { return pt->Left; });
}

} // namespace tarv
