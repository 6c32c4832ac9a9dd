#include "QuarnPost/core/SectionLine.h"

namespace quarn::post {

SectionLine::SectionLine()
    : Samples(static_cast<std::size_t>(kCapacity)),
      Distances(static_cast<std::size_t>(kCapacity), 0.0),
      Values(static_cast<std::size_t>(kCapacity), 0.0) {}

SectionLine::~SectionLine() = default;

void SectionLine::ComputeGeometry() {}

void SectionLine::ComputeValues(int code) { QuantityCode = code; }

}  // namespace quarn::post
