#include "modeller/ui/core/HelpBook.h"

namespace brisel {

const std::vector<HelpContext>& HelpContexts() {
    static const std::vector<HelpContext> contexts = {
        {32871, "option.html", "Option"},
        {32874, "distributed-displacement.html", "Distribution Displacement"},
        {32875, "distributed-loading.html", "Distributed Loading"},
        {32876, "source-node.html", "Source Node"},
        {32877, "intensive-force.html", "Intensive Force"},
        {32880, "conditions.html", "Boundary conditions"},
        {32883, "intensive-displacement.html", "Intensive Displacement"},
    };
    return contexts;
}

std::string HelpPageOf(int context) {
    for (const HelpContext& c : HelpContexts())
        if (c.context == context)
            return c.page;
    return {};
}

int HelpContextOfControl(int control) {
    switch (control) {
    case 1200:  // "Help" of "Distribution Displacement"
        return 32874;
    case 1201:  // "Help" of "Distributed Loading"
        return 32875;
    case 1205:  // "Help" of "Intensive Displacement"
        return 32883;
    case 1206:  // "Help" of "Intensive Force"
        return 32877;
    case 1211:  // routed by "Source Node"
        return 32876;
    case 1197:  // routed by "Option"
        return 32871;
    case 1210:  // a routing that no dialog uses
        return 32880;
    default:
        return 0;
    }
}

}  // namespace brisel
