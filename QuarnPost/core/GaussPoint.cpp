/*
 * Fills a GaussPoint's result fields from one fixed-size binary record.
 */
#include "QuarnPost/core/GaussPoint.h"

#include "kernel/BinaryIO.h"

namespace quarn::post {

bool GaussPoint::ReadResult(std::FILE* file) {
    // The record is a 4-byte state followed by 13 doubles in the order of the fields array: 4 + 13
    // × 8 = 108 bytes.
    unsigned char record[108];
    // On a short read, nothing is assigned, so the point keeps its earlier values.
    if (std::fread(record, 1, sizeof record, file) != sizeof record) return false;
    state = quarn::GetInt32(record);
    double* fields[13] = {&ux, &uy, &exx, &eyy, &exy, &sxx, &syy, &sxy, &backXX, &backYY, &backXY,
                          &plasticStrain, &yieldRadius};
    for (int i = 0; i < 13; ++i) *fields[i] = quarn::GetDouble(record + 4 + 8 * i);
    return true;
}

}  // namespace quarn::post
