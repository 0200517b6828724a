#pragma once

// A date that an editor shows in an edit for the user to change. The text of a date does not
// always give the date back (a year of two digits, a time of day), so as long as the edit still
// shows that text, the date read from it is the one it was shown from; a text the user typed is
// read with StrToDate.

#include "platform/core/numbers.h"

#include <string>

namespace velmora {

class TEdit;

class TShownDate {
public:
  // Shows Value in Edit in the short date format and remembers both.
  void Show(TEdit* Edit, TDateTime Value);
  // The date shown while the edit's text is the one shown, otherwise StrToDate of the text,
  // which raises its conversion error for a text it cannot read.
  TDateTime Read() const;

private:
  TEdit* FEdit = nullptr;
  TDateTime FValue;
  std::string FText;
};

} // namespace velmora
