/*
 * Compares two application names exactly, then tries each as the quoted form of the other, so the
 * order of the arguments does not matter.
 */
#include "app_name_match.h"

#include <cstring>

namespace {

// True when quoted is bare enclosed in exactly one pair of double quotes.
bool isQuoted(const char* quoted, size_t quotedLength, const char* bare, size_t bareLength) {
  // The length test runs first and ensures at least two characters, so the quote reads and the
  // memcmp stay inside the text: ABC matches only a quoted text of length 5.
  return quotedLength == bareLength + 2 && quoted[0] == '"' && quoted[quotedLength - 1] == '"' &&
         std::memcmp(quoted + 1, bare, bareLength) == 0;
}

}  // namespace

bool appNamesMatch(const char* proxyAppName, const char* wantedName) {
  if (!proxyAppName || !wantedName) return proxyAppName == wantedName;
  if (std::strcmp(proxyAppName, wantedName) == 0) return true;
  size_t proxyLength = std::strlen(proxyAppName);
  size_t wantedLength = std::strlen(wantedName);
  return isQuoted(proxyAppName, proxyLength, wantedName, wantedLength) ||
         isQuoted(wantedName, wantedLength, proxyAppName, proxyLength);
}
