// The drawing calls the model objects make. The drawing view implements them with OpenGL;
// tests record them.
#pragma once

#include <string>
#include <vector>

namespace brisel::model {

struct RenderVertex {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Current colour, each component in [0, 1].
    virtual void SetColor(double red, double green, double blue) = 0;
    // One separate line segment.
    virtual void DrawLine(const RenderVertex& from, const RenderVertex& to) = 0;
    // An open polyline through the vertices.
    virtual void DrawStrip(const std::vector<RenderVertex>& vertices) = 0;
    // A closed polyline through the vertices.
    virtual void DrawLoop(const std::vector<RenderVertex>& vertices) = 0;
    virtual void DrawPoint(const RenderVertex& at) = 0;
    // Dash pattern for the following lines (bit i of the pattern covers pixel i mod 16,
    // each bit repeated factor times) and whether it is applied.
    virtual void SetLineStipple(int factor, unsigned short pattern) = 0;
    virtual void EnableLineStipple(bool on) = 0;
    virtual double GetLineWidth() const = 0;
    virtual void SetLineWidth(double width) = 0;
    // Text drawn with the view's bitmap font, its first glyph at the raster position.
    virtual void DrawRasterText(const RenderVertex& at, const std::string& text) = 0;

    // The most symbols a distributed condition draws in its row: more than the view has
    // pixels across its width and height could not be told apart. The drawing view sets it
    // from its size; a renderer of no known size keeps a bound of a large screen.
    static constexpr int kDefaultSymbolLimit = 4096;
    void SetSymbolLimit(int limit) { symbolLimit_ = limit; }
    int GetSymbolLimit() const { return symbolLimit_; }

private:
    int symbolLimit_ = kDefaultSymbolLimit;
};

}  // namespace brisel::model
