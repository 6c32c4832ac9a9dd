// A straight cut through the loaded step: up to 1000 samples at equal steps between two
// points, each a full node record interpolated over the cell it lies in, with the distance
// of every sample from the first, the line's tangent and normal, and one scalar quantity per
// sample on request. The view owns at most one; the section curve window plots its values
// against the distances.
#pragma once

#include <cstddef>
#include <vector>

#include "QuarnPost/core/Node.h"

namespace quarn::post {

class SectionLine {
public:
    static constexpr int kCapacity = 1000;

    SectionLine();
    virtual ~SectionLine();
    SectionLine(const SectionLine&) = default;
    SectionLine& operator=(const SectionLine&) = default;

    Node& GetFirstSample() { return Samples.front(); }
    Node& GetLastSample() { return Samples[static_cast<std::size_t>(SampleCount - 1)]; }
    // Tangent, normal and distances from the valid samples.
    void ComputeGeometry();
    // Stores the code and fills Values of the valid samples, then Minimum and Maximum. Code 0
    // sets both to 0.0 and leaves the values; a code without a formula leaves the values as
    // they were (the range is still taken from them).
    void ComputeValues(int code);
    // Whether the code has a formula here (0 included).
    static bool IsQuantityCode(int code);

    int SampleCount = kCapacity;  // the valid samples, 2 to 1000 once the line is filled
    int QuantityCode = 0;         // the quantity last evaluated; 0 none
    std::vector<Node> Samples;    // kCapacity records
    std::vector<double> Distances;  // from sample 0, model units
    std::vector<double> Values;     // of the current quantity
    double Minimum = 0.0;
    double Maximum = 0.0;
    double NormalX = 0.0, NormalY = 1.0;
    double TangentX = 1.0, TangentY = 0.0;
    // The length of one sampling step, |end - start| / (positions - 1), set by the fill: the
    // width of the strips of the moment. 0 for a line filled by other means, whose strips
    // then take the spacing of the first two samples.
    double SampleStep = 0.0;

private:
    // SampleCount held to 1 .. kCapacity.
    std::size_t ValidCount() const;
};

}  // namespace quarn::post
