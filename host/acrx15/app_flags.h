// What each loaded module declared about itself at initialisation: whether the
// host may unload it, and whether it works with several open drawings.
// Stand-in only.
#pragma once

namespace hostrx {
bool isUnlocked(const void* appId);
bool isMDIAware(const void* appId);
// Drops what was recorded for a module (when it is unloaded).
void forgetApp(const void* appId);
}  // namespace hostrx
