// The xfig 3.2 export of the model: a fixed header, then the entities, the conditions, the
// seed nodes, the boundary nodes and the triangles, each as the user asked. Model units
// become figure units at 20 to one.
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/FigureFile.h"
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
    FigureFile file(path);
    return file.Commit(*this, content, message);
}

FigureFile::FigureFile(const std::string& path) : path_(path), file_(path) {}

std::string FigureFile::Failure() const { return file_.Check() ? std::string() : WriteFailure(file_.Check(), path_, ".fig"); }

int FigureFile::Commit(const CBriselDoc& doc, const FigureContent& content, std::string& message) {
    const std::string text = doc.FigureText(content);
    file_.Write(text.data(), text.size());
    const quarn::platform::OutputCheck written = file_.Commit();
    message = written ? std::string() : WriteFailure(written, path_, ".fig");
    return written ? 1 : 0;
}

}  // namespace brisel::model
