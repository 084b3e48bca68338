// A top view of the drawing's current space as an SVG picture: looking down the Z
// axis, block references expanded (a block is not entered again inside itself),
// lines, arcs, circles and text in their colours, y pointing up. The edges of
// solids, bodies and regions are drawn wide, pale and grey under everything else,
// so that the wires copied from them show on top.
#pragma once
#include <string>

class AcDbDatabase;

namespace cadhost {

std::string svgText(AcDbDatabase* db);
// Written beside its place and renamed into it; false with a message.
bool writeSvgFile(AcDbDatabase* db, const std::string& path, std::string* error);

}  // namespace cadhost
