#include "app_name_match.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
  const char* proxy;   // null: the proxy names no application
  const char* wanted;
  bool match;
};

const MatchCase kCases[] = {
    {"ACME", "ACME", true},
    {"", "", true},
    {"\"ACME\"", "ACME", true},        // proxy quoted
    {"ACME", "\"ACME\"", true},        // wanted quoted
    {"\"\"", "", true},
    {"", "\"\"", true},                // two quotes match the empty name
    {"acme", "ACME", false},           // case matters
    {"\"acme\"", "ACME", false},
    {"\"\"ACME\"\"", "ACME", false},   // only one pair is taken off
    {"ACME", "\"\"ACME\"\"", false},
    {"'ACME'", "ACME", false},         // single quotes are ordinary
    {"\"ACME", "ACME", false},         // a quote at one end only
    {"ACME\"", "ACME", false},
    {"ACME", "\"ACME", false},
    {"\"ACMEX\"", "ACME", false},      // right length, other text inside
    {"\"ACME\"", "\"ACME\"", true},
    {"ACM", "ACME", false},
    {"ACME", "ACM", false},
    {"\"", "", false},
    {nullptr, "ACME", false},          // a proxy without a name matches no answer
    {nullptr, "", false},
    {nullptr, "\"\"", false},
    {nullptr, "(none)", false},
};

TEST(AppNamesMatch, TableOfCases) {
  for (const MatchCase& c : kCases) {
    EXPECT_EQ(appNamesMatch(c.proxy, c.wanted), c.match)
        << "proxy " << (c.proxy ? c.proxy : "(none)") << ", wanted " << c.wanted;
  }
}

TEST(AppNamesMatch, MatchRuleTakesEveryProxyWhenAll) {
  EXPECT_TRUE(proxyMatches(1, nullptr, nullptr));
  EXPECT_TRUE(proxyMatches(1, nullptr, "ACME"));
  EXPECT_TRUE(proxyMatches(1, "OTHER", "ACME"));
  EXPECT_TRUE(proxyMatches(0, "ACME", "\"ACME\""));
  EXPECT_FALSE(proxyMatches(0, "OTHER", "ACME"));
  EXPECT_FALSE(proxyMatches(0, "ACME", nullptr));
}

}  // namespace
