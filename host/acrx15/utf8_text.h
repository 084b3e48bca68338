// UTF-8 text: what the drawing file and the fault texts can hold, and how a text
// that may not be UTF-8 is shown in a message. Stand-in only.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hoststrict {

// The length of the UTF-8 sequence at text[i], or 0 when none starts there
// (a stray or missing continuation, an overlong form, a surrogate, above U+10FFFF).
size_t utf8Length(std::string_view text, size_t i);
bool validUtf8(std::string_view text);
// text as a JSON string would hold it: quoted, with quotes, backslashes, control
// characters escaped, and bytes that are not UTF-8 shown as \xHH.
std::string jsonString(std::string_view text);

}  // namespace hoststrict
