/*
 * Implements GLRenderer's drawing calls with OpenGL immediate mode on whatever context is current,
 * so callers make the context current first. Each primitive is one glBegin/glEnd pair through
 * Vertices. Colour, stipple, width and point size stay set in GL until changed, and
 * PushTranslation must be paired with PopTransform on the modelview stack.
 */
#include "modeller/ui/GLRenderer.h"

using brisel::model::RenderVertex;

#include <GL/gl.h>

namespace {

// One glBegin/glEnd pair per call; an empty vector gives an empty pair.
void Vertices(unsigned mode, const std::vector<RenderVertex>& vertices) {
    glBegin(mode);
    for (const RenderVertex& v : vertices)
        glVertex3d(v.x, v.y, v.z);
    glEnd();
}

}  // namespace

void GLRenderer::SetColor(double red, double green, double blue) { glColor3d(red, green, blue); }

void GLRenderer::DrawLine(const RenderVertex& from, const RenderVertex& to) {
    Vertices(GL_LINES, {from, to});
}

void GLRenderer::DrawStrip(const std::vector<RenderVertex>& vertices) {
    Vertices(GL_LINE_STRIP, vertices);
}

void GLRenderer::DrawLoop(const std::vector<RenderVertex>& vertices) {
    Vertices(GL_LINE_LOOP, vertices);
}

void GLRenderer::DrawPoint(const RenderVertex& at) { Vertices(GL_POINTS, {at}); }

void GLRenderer::SetLineStipple(int factor, unsigned short pattern) {
    glLineStipple(factor, pattern);
}

void GLRenderer::EnableLineStipple(bool on) {
    if (on)
        glEnable(GL_LINE_STIPPLE);
    else
        glDisable(GL_LINE_STIPPLE);
}

double GLRenderer::GetLineWidth() const {
    // Starts at 1.0 so the result is defined even if the query writes nothing.
    GLfloat width = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    return width;
}

void GLRenderer::SetLineWidth(double width) { glLineWidth(GLfloat(width)); }

void GLRenderer::DrawRasterText(const RenderVertex& at, const std::string& text) {
    // Text is drawn through display lists starting at m_fontListBase, one list per byte: the byte
    // value added to the base picks the glyph. A base of 0 means no lists exist, so nothing is
    // drawn.
    if (m_fontListBase == 0 || text.empty())
        return;
    glRasterPos3d(at.x, at.y, at.z);
    // Pushing GL_LIST_BIT lets the pop restore whatever list base was set before.
    glPushAttrib(GL_LIST_BIT);
    glListBase(m_fontListBase);
    glCallLists(GLsizei(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
}

void GLRenderer::Clear(double red, double green, double blue) {
    // Alpha is always 1, and the depth buffer is cleared along with the colour.
    glClearColor(GLclampf(red), GLclampf(green), GLclampf(blue), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLRenderer::PushTranslation(double x, double y, double z) {
    // Selects the modelview matrix so the translation lands there whatever the matrix mode was
    // before; modelview stays selected afterwards.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(x, y, z);
}

void GLRenderer::PopTransform() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void GLRenderer::SetPointSize(double size) { glPointSize(GLfloat(size)); }

void GLRenderer::Finish() { glFinish(); }
