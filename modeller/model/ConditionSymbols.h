// Symbols and value components shared by the condition kinds: the point kinds draw one symbol,
// the distributed kinds a row of the same symbols.
#pragma once

#include <string>

namespace brisel::model {

class Renderer;

// Force arrow of shaft length 24 g from P along the angle (or ending at P with the opposite
// side set); the head sits at the far end, or at the start when reversed. The tail (the end
// without a head) is returned.
void DrawForceArrow(Renderer& renderer, double px, double py, double angle, double g,
                    bool reversed, bool opposite, double& tailX, double& tailY);

// Support symbol at P about the entity angle phi, sized by g (negative for the opposite
// side): two lines and a thick base, or for both directions (code 2) a circle and a thick
// base. The midpoint of the thick base is returned.
void DrawDisplacementSymbol(Renderer& renderer, double px, double py, double phi, double g,
                            int direction, double& midX, double& midY);

// Figure arrow from P to P + 24 f (cos a, sin a), f = -1 on the opposite side; returns the tip.
void FigForceArrow(std::string& out, double px, double py, double angle, int reversed,
                   int opposite, double scale, double& tipX, double& tipY);

// Figure support symbol at P (lines, or a circle) with its base line; returns the base's
// midpoint.
void FigDisplacementSymbol(std::string& out, double px, double py, double theta, int opposite,
                           bool circle, double scale, double& midX, double& midY);

void FigDashedLink(std::string& out, double x1, double y1, double x2, double y2, double scale);

// Load components: the angle is absolute when fixedAngle is 1, else added to the entity
// angle phi; reversed (1) turns the load round.
void LoadComponents(double magnitude, double angle, int fixedAngle, int reversed, double phi,
                    double& x, double& y);

// Displacement components by direction code; the angle field is in degrees.
void DisplacementComponents(double magnitude, int direction, double angleDegrees, double phi,
                            double& x, double& y);

}  // namespace brisel::model
