#include "Cell.h"

#include "Node.h"

namespace quarn {

double Cell::ComputeArea() {
    const Node& a = *vertices[0];
    const Node& b = *vertices[1];
    const Node& c = *vertices[2];
    area = 0.5 * ((c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x));
    return area;
}

}  // namespace quarn
