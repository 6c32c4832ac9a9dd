// Object lines of the xfig 3.2 export. Model points map to integer figure coordinates with
// the y axis turned over: X = trunc(s x + 0.5), Y = trunc(0.5 - s y).
#pragma once

#include <string>

namespace brisel::model {

int FigX(double x, double scale);
int FigY(double y, double scale);

// A two-point polyline: its object line, then the points after eight blanks.
void AppendFigPolyline(std::string& out, const char* objectLine, double x1, double y1, double x2,
                       double y2, double scale);

// A two-point polyline with one arrow: flags "1" "0" put the head at the second point,
// "0" "1" at the first.
void AppendFigArrow(std::string& out, bool forward, double x1, double y1, double x2, double y2,
                    double scale);

// A circle object (centre, radius in model units), its object line ending in a blank.
void AppendFigCircle(std::string& out, const char* objectLine, double cx, double cy, double r,
                     double scale);

}  // namespace brisel::model
