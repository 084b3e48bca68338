// A top view of the drawing's current space as an SVG picture: looking down the Z
// axis, block references expanded (a block is not entered again inside itself),
// lines, arcs, circles and text in their colours, y pointing up. The edges of
// solids, bodies and regions are drawn wide, pale and grey under everything else,
// so that the wires copied from them show on top. Proxy entities are outlined and
// labelled with their application; given the proxy entities of the drawing as it
// was read, what took their place (by handle) is outlined too. A legend under the
// drawing explains the outlines, when there are any. Block references nested
// deeper than 1000 levels, and entities past the first 100000 placed (a fan of
// references to references grows as 2^depth), are left out with a note under it.
#pragma once
#include <string>

#include "cadhost/proxy_marks.h"

class AcDbDatabase;

namespace cadhost {

// before: the proxy entities as read; null marks only the proxies there are.
std::string svgText(AcDbDatabase* db, const ProxyEntities* before = nullptr);
// Written beside its place and renamed into it; false with a message.
bool writeSvgFile(AcDbDatabase* db, const std::string& path, const ProxyEntities* before,
                  std::string* error);

}  // namespace cadhost
