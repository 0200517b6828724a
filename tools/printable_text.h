#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Text from a file as a report line may show it: control characters (C0, DEL and C1) and the
// backslash written as escapes ("\x1b", "\u009b", "\\"), so that stored bytes can neither
// start a line of their own nor reach the terminal as a command.
std::string Printable(std::string_view Text);

} // namespace velmora
