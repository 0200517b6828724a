#pragma once

#include <exception>
#include <string>

namespace velmora {

// The general exception: every failure of the system carries its message text.
class Exception : public std::exception {
public:
  explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
  const std::string& Message() const noexcept { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  std::string FMessage;
};

#define VELMORA_EXCEPTION(Name, Base)                                                              \
  class Name : public Base {                                                                       \
  public:                                                                                          \
    using Base::Base;                                                                              \
  }

VELMORA_EXCEPTION(EConvertError, Exception);  // a text that is not a number or a date
VELMORA_EXCEPTION(EListError, Exception);     // an index outside a list
VELMORA_EXCEPTION(EInvalidCast, Exception);   // a checked cast to a class the object is not
VELMORA_EXCEPTION(EEncodingError, Exception); // text that code page 932 cannot hold
VELMORA_EXCEPTION(EStreamError, Exception);   // base of the stream and file errors
VELMORA_EXCEPTION(EFOpenError, EStreamError);
VELMORA_EXCEPTION(EFCreateError, EStreamError);
VELMORA_EXCEPTION(EFilerError, EStreamError); // base of the component-stream errors
VELMORA_EXCEPTION(EReadError, EFilerError);
VELMORA_EXCEPTION(EWriteError, EFilerError);
VELMORA_EXCEPTION(EClassNotFound, EFilerError);
VELMORA_EXCEPTION(EComponentError, Exception); // invalid or duplicate component names
VELMORA_EXCEPTION(EPropertyError, Exception);  // unknown, read-only or ill-typed properties
VELMORA_EXCEPTION(EAssignError, Exception);    // Assign from an unsupported source

#undef VELMORA_EXCEPTION

} // namespace velmora
