// Whether a proxy's application name is the one the user asked for.
#pragma once

// True when the names are equal, or one is the other in one pair of double quotes.
// A name that is none matches only none; case matters.
bool appNamesMatch(const char* proxyAppName, const char* wantedName);

// The match rule of a clean run: every proxy when all is nonzero, else the ones
// whose application description matches appName.
inline bool proxyMatches(int all, const char* appName, const char* proxyAppName) {
  return all != 0 || (appName != nullptr && appNamesMatch(proxyAppName, appName));
}
