#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velmora {

struct TFindRequest {
  std::string Directory;
  std::string Text;
};

// DIR TEXT, TEXT not empty. EUsageError for another command line.
TFindRequest ParseFindArguments(const std::vector<std::string>& Arguments);

// velmora-data find: the books whose title, author, publisher or ISBN hold the text, then the
// visitors whose name, address or phone number hold it, ignoring letter case and the width of
// the characters (FoldForSearch), in the library's order. One line each, six fields separated
// by tabs, the stored texts escaped as check escapes them: "book", the cabinet's name, the
// title, the author, and for a lent book the visitor it is lent to and the due date; "visitor",
// an empty field, the name, the address and two empty fields. Status 0, also when nothing
// matches; 2 when the library cannot be read.
int RunFindCommand(const TFindRequest& Request, std::ostream& Out, std::ostream& Err);

} // namespace velmora
