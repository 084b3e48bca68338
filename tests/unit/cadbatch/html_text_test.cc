// The text of the HTML page: escaped so that nothing from a drawing is markup, and
// links encoded and relative to the page, whatever bytes a name holds.
#include <gtest/gtest.h>

#include <string>

#include "cadbatch/html_text.h"

namespace {

TEST(HtmlText, EscapedAndEncoded) {
  EXPECT_EQ(cadbatch::htmlEscaped("<b title=\"x\">A & 'B'</b>"),
            "&lt;b title=&quot;x&quot;&gt;A &amp; &#39;B&#39;&lt;/b&gt;");
  EXPECT_EQ(cadbatch::percentEncoded("a b/\xc3\xa9\xff-._~%", true), "a%20b/%C3%A9%FF-._~%25");
  EXPECT_EQ(cadbatch::percentEncoded("a/b", false), "a%2Fb");
}

TEST(HtmlText, LinksAreRelativeToThePage) {
  struct Case {
    std::string file, folder, link;
  } cases[] = {
      {"/w/out/a b.json", "/w", "out/a%20b.json"},
      {"/w/out/x.json", "/w/pages", "../out/x.json"},
      {"/w/out/./x.json", "/w/out/", "x.json"},
      {"/w/\xc3\xa9.svg", "/w", "%C3%A9.svg"},
  };
  for (const Case& c : cases) EXPECT_EQ(cadbatch::relativeLink(c.file, c.folder), c.link) << c.file;
}

}  // namespace
