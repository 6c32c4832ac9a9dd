// Ascending heap sort of values with their indices carried along. The sift rules (the right
// child only when strictly larger than the left, stop when the moved value is not smaller
// than the larger child) fix where equal values end up, which decides the equation
// numbering of a block and the order of equal errors in a refinement list.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace quarn {

inline void HeapSortWithIndices(std::vector<double>& values, std::vector<int>& indices) {
    const int n = static_cast<int>(values.size());
    auto at = [](int i) { return static_cast<std::size_t>(i); };
    auto sift = [&](int p, int size) {
        const double v = values[at(p)];
        const int vi = indices[at(p)];
        int k = 2 * p + 1;
        while (k < size) {
            if (k < size - 1 && values[at(k)] < values[at(k + 1)]) ++k;
            if (v >= values[at(k)]) break;
            values[at(p)] = values[at(k)];
            indices[at(p)] = indices[at(k)];
            p = k;
            k = 2 * k + 1;
        }
        values[at(p)] = v;
        indices[at(p)] = vi;
    };
    for (int j = n / 2 - 1; j >= 0; --j) sift(j, n);
    for (int i = n - 1; i >= 1; --i) {
        std::swap(values[0], values[at(i)]);
        std::swap(indices[0], indices[at(i)]);
        sift(0, i);
    }
}

}  // namespace quarn
