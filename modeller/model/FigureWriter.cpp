/*
 * Writes two-point polylines, single arrows and circles as xfig object text appended to a string.
 * Every coordinate goes through FigX and FigY, so all objects share one scale and the turned-over
 * y axis.
 */
#include "modeller/model/FigureWriter.h"

#include "modeller/model/ModelMath.h"
#include "modeller/model/TextFormat.h"

namespace brisel::model {

int FigX(double x, double scale) { return TruncToInt(scale * x + 0.5); }

int FigY(double y, double scale) { return TruncToInt(0.5 - scale * y); }

void AppendFigPolyline(std::string& out, const char* objectLine, double x1, double y1, double x2,
                       double y2, double scale) {
    out += objectLine;
    AppendFormat(out, "        %d %d %d %d\n", FigX(x1, scale), FigY(y1, scale), FigX(x2, scale),
                 FigY(y2, scale));
}

void AppendFigArrow(std::string& out, bool forward, double x1, double y1, double x2, double y2,
                    double scale) {
    // Exactly one arrow flag is 1, so exactly one arrow-shape line follows, as xfig reads one such
    // line per set flag; the final 2 is the point count.
    AppendFormat(out, "2 1 0 1 4 0 100 1 -1 6.40 1 0 12 %s %s 2\n", forward ? "1" : "0",
                 forward ? "0" : "1");
    out += "  1 1 1.0 57.60 144.00\n";
    AppendFormat(out, "        %d %d ", FigX(x1, scale), FigY(y1, scale));
    AppendFormat(out, "%d %d\n", FigX(x2, scale), FigY(y2, scale));
}

void AppendFigCircle(std::string& out, const char* objectLine, double cx, double cy, double r,
                     double scale) {
    out += objectLine;
    // Start and end are opposite corners of the bounding square, model (cx - r, cy + r) and (cx +
    // r, cy - r): cx 1, cy 2, r 0.5, scale 20 give 20 -39 10 10 10 -49 30 -29.
    AppendFormat(out, "%d %d %d %d %d %d %d %d\n", FigX(cx, scale), FigY(cy, scale),
                 TruncToInt(scale * r + 0.5), TruncToInt(scale * r + 0.5),
                 TruncToInt(scale * cx - scale * r + 0.5), TruncToInt(0.5 - (scale * cy + scale * r)),
                 TruncToInt(scale * (cx + r) + 0.5), TruncToInt(scale * (r - cy) + 0.5));
}

}  // namespace brisel::model
