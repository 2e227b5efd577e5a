#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace tarv::detail {

// Stable insertion sort by Left. The lists are short and nearly sorted (one point moves at a
// time), so this is cheaper than a general sort, and it never allocates.
template <typename T, typename GetLeft> void SortByLeft(std::vector<T>& items, GetLeft left) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (left(items[i - 1]) <= left(items[i])) {
            continue;
        }
        T moving = std::move(items[i]);
        const auto key = left(moving);
        std::size_t j = i;
        while (j > 0 && left(items[j - 1]) > key) {
            items[j] = std::move(items[j - 1]);
            --j;
        }
        items[j] = std::move(moving);
    }
}

} // namespace tarv::detail
