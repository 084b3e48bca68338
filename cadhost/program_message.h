// cadhost's own lines on standard error: "cadhost: MESSAGE", started on a line of
// their own when the transcript shares the stream.
#pragma once
#include <string>

namespace cadhost {

void programError(const std::string& message);
// "cadhost: warning: MESSAGE": something the user should know that changes no
// exit status.
void programWarning(const std::string& message);

}  // namespace cadhost
