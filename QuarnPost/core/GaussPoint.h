// An integration point of the viewer's loaded step with its stored state.
#pragma once

#include <cstdio>

namespace quarn::post {

class GaussPoint {
public:
    GaussPoint() = default;
    virtual ~GaussPoint() = default;
    GaussPoint(const GaussPoint&) = default;
    GaussPoint& operator=(const GaussPoint&) = default;

    // One point result record: the state, then 13 doubles (displacement, strain, stress,
    // back stress, equivalent plastic strain, yield radius). False when the file ends first.
    bool ReadResult(std::FILE* file);

    // The three integers of the point mesh record as read: the solvers write block, phase
    // and material there; the viewer draws by none of them.
    int cell = 0;
    int block = 0;
    int third = 0;
    int state = 0;
    double x = 0.0, y = 0.0;
    double ux = 0.0, uy = 0.0;
    double exx = 0.0, eyy = 0.0, exy = 0.0;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    double backXX = 0.0, backYY = 0.0, backXY = 0.0;
    double plasticStrain = 0.0;
    double yieldRadius = 0.0;
};

}  // namespace quarn::post
