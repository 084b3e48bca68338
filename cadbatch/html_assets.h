// The HTML report's style and script, written inline into every page so that the
// page needs nothing beside it.
#pragma once

namespace cadbatch {

extern const char* const kHtmlStyle;
// Sorts the table of drawings by the column whose header is clicked (the cells'
// data-v when they have one, else their text) and filters it by outcome.
extern const char* const kHtmlScript;

}  // namespace cadbatch
