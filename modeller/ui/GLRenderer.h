// The drawing view's renderer: the model's drawing calls as OpenGL 1.1 immediate-mode calls
// on the current context, text through the view's glyph display lists.
#pragma once

#include "modeller/ui/core/DrawingPass.h"

class GLRenderer : public brisel::ViewRenderer {
public:
    // `fontListBase`: the first of the 256 glyph lists, 0 when there are none.
    explicit GLRenderer(unsigned fontListBase) : m_fontListBase(fontListBase) {}

    void SetColor(double red, double green, double blue) override;
    void DrawLine(const brisel::model::RenderVertex& from, const brisel::model::RenderVertex& to) override;
    void DrawStrip(const std::vector<brisel::model::RenderVertex>& vertices) override;
    void DrawLoop(const std::vector<brisel::model::RenderVertex>& vertices) override;
    void DrawPoint(const brisel::model::RenderVertex& at) override;
    void SetLineStipple(int factor, unsigned short pattern) override;
    void EnableLineStipple(bool on) override;
    double GetLineWidth() const override;
    void SetLineWidth(double width) override;
    void DrawRasterText(const brisel::model::RenderVertex& at, const std::string& text) override;

    void Clear(double red, double green, double blue) override;
    void PushTranslation(double x, double y, double z) override;
    void PopTransform() override;
    void SetPointSize(double size) override;
    void Finish() override;

private:
    unsigned m_fontListBase;
};
