// The xfig 3.2 export of the model: a fixed header, then the entities, the conditions, the
// seed nodes, the boundary nodes and the triangles, each as the user asked. Model units
// become figure units at 20 to one.
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/TextFormat.h"

namespace brisel::model {

std::string CBriselDoc::FigureText(const FigureContent& content) const {
    constexpr double kScale = 20.0;
    std::string out = "#FIG 3.2\nPortrait\nCenter\nMetric\nA4\n100.0\nSingle\n-2\n1200 2\n";
    if (content.geometry)
        for (const auto& entity : entities_) entity->ExportFig(out, kScale);
    if (content.conditions)
        for (const auto& entity : entities_)
            for (const CBoundaryCondition* condition : entity->GetConditions()) condition->ExportFig(out, kScale);
    if (content.sourceNodes)
        for (const auto& seed : sourceNodes_) seed->ExportFig(out, kScale);
    domain_->ExportFig(out, kScale, content.boundaryNodes, content.triangles);
    return out;
}

int CBriselDoc::ExportFig(const std::string& path, const FigureContent& content) const {
    std::string message;
    return ExportFig(path, content, message);
}

int CBriselDoc::ExportFig(const std::string& path, const FigureContent& content,
                          std::string& message) const {
    message = WriteTextFile(path, FigureText(content), ".fig");
    return message.empty() ? 1 : 0;
}

}  // namespace brisel::model
