#include "tools/convert_command.h"

#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/textform.h"
#include "platform/streaming/textform_parser.h"

#include <ostream>

namespace velmora {

namespace {

// The first byte of every data file's resource header; a text form never starts with it, as
// 0xFF begins no UTF-8 character.
constexpr char ResourceMarker = '\xFF';

std::string Converted(const std::string& Input) {
  if (!Input.empty() && Input[0] == ResourceMarker)
    return DataFileToText(Input);
  return TextToDataFile(Input);
}

} // namespace

int RunConvertCommand(const std::string& In, const std::string& Out, std::ostream& Err) {
  try {
    WriteFileBytes(Out, Converted(ReadFileBytes(In)));
    return 0;
  } catch (const ETextFormError& E) {
    Err << "velmora-data: " << Printable(In) << ':' << E.Line() << ':' << E.Column() << ": "
        << Printable(E.Problem()) << '\n';
  } catch (const Exception& E) {
    Err << "velmora-data: " << Printable(E.Message()) << '\n';
  }
  return 1;
}

} // namespace velmora
