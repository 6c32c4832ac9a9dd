// A leaf box of the bucket grid over a block's nodes.
#pragma once

namespace quarn {

class Bucket {
public:
    // A box is cut again while it holds more than this many nodes.
    static constexpr int kCapacity = 100;

    Bucket() = default;
    virtual ~Bucket() = default;
    Bucket(const Bucket&) = default;
    Bucket& operator=(const Bucket&) = default;

    // A node belongs to the box when xmin <= x < xmax and ymin <= y < ymax.
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    int count = 0;
    int nodes[kCapacity + 1] = {};  // block-local node numbers; the first count are used
};

}  // namespace quarn
