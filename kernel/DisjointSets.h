// Sets of the numbers 0..n-1 that are joined two at a time, as connected parts are found: a
// set is named by its smallest member, so that the parts come out in the order of their
// smallest number whatever order the joins came in.
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace quarn {

class DisjointSets {
public:
    explicit DisjointSets(int n) : parent_(static_cast<std::size_t>(std::max(n, 0))) {
        std::iota(parent_.begin(), parent_.end(), 0);
    }

    // The smallest member of k's set (halving the path to it on the way).
    int Root(int k) {
        while (parent_[static_cast<std::size_t>(k)] != k) {
            int& up = parent_[static_cast<std::size_t>(k)];
            up = parent_[static_cast<std::size_t>(up)];
            k = up;
        }
        return k;
    }

    // Joins the sets of a and b; returns the joined set's root.
    int Join(int a, int b) {
        a = Root(a);
        b = Root(b);
        if (a == b) return a;
        parent_[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
        return std::min(a, b);
    }

private:
    std::vector<int> parent_;
};

}  // namespace quarn
