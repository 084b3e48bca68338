// Text for an HTML page: escaped for the page, encoded for a link.
#pragma once
#include <string>

namespace cadbatch {

// & < > " ' as character references: safe in text and in a quoted attribute.
std::string htmlEscaped(const std::string& text);

// Every byte but letters, digits, "-._~" (and "/" when keepSlash) as %XX, so that a
// path or a picture's text is a link whatever bytes it holds.
std::string percentEncoded(const std::string& text, bool keepSlash);

// The link from a page in pageFolder to file: the path between them, relative and
// encoded, so that the page works from file:// and when the folder moves with it.
std::string relativeLink(const std::string& file, const std::string& pageFolder);

}  // namespace cadbatch
