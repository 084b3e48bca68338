// The two commands of the "UTILS" group.
#pragma once

// "CLEAN" / "CLEANPROXIES": cleans every proxy of the drawing.
void cleanAllCommand();
// "CLEANNAME" / "CLEANPROXIESNAME": cleans the proxies of the application the user names.
void cleanByNameCommand();
