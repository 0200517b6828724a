/*
 * Registers the run-time type information that the property listing reads from the sample classes.
 * The two enumerations supply element names, and each class builds its table of properties and
 * methods on first use and returns the same table afterwards. HandlerOf uses those method tables
 * to make event handlers from a method's name.
 */
#include "sample_classes.h"

#include "platform/core/exceptions.h"

namespace velmora {

// Names are given in ordinal order, so scGreen, at index 1, must stay second to match its
// enumerator.
const TTypeInfo* TTypeInfoOf<test::TSampleColor>::Get() {
  static const TTypeInfo Info =
      TTypeInfo::Enumeration("TSampleColor", {"scRed", "scGreen", "scBlue"});
  return &Info;
}

// Eighteen elements, ordinals 0 to 17, so that a set can hold two beyond the sixteen that the
// listing shows.
const TTypeInfo* TTypeInfoOf<test::TSampleDigit>::Get() {
  static const TTypeInfo Info = TTypeInfo::Enumeration(
      "TSampleDigit", {"sd0", "sd1", "sd2", "sd3", "sd4", "sd5", "sd6", "sd7", "sd8", "sd9", "sd10",
                       "sd11", "sd12", "sd13", "sd14", "sd15", "sd16", "sd17"});
  return &Info;
}

} // namespace velmora

namespace velmora::test {

// The order of the Property calls is the order of the listed lines; moving or adding one changes
// the list the declaration-order test expects.
const TClassInfo& TSample::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TSample, TComponent>("TSample")
          .Property("Count", &TSample::Count, &TSample::SetCount)
          .Property("Initial", &TSample::Initial, &TSample::SetInitial)
          .Property("Color", &TSample::Color, &TSample::SetColor)
          .Property("Enabled", &TSample::Enabled, &TSample::SetEnabled)
          .Property("Colors", &TSample::Colors, &TSample::SetColors)
          .Property("Digits", &TSample::Digits, &TSample::SetDigits)
          .Property("Ratio", &TSample::Ratio, &TSample::SetRatio)
          .Property("Precise", &TSample::Precise, &TSample::SetPrecise)
          .Property("Amount", &TSample::Amount, &TSample::SetAmount)
          .Property("When", &TSample::When, &TSample::SetWhen)
          .Property("Code", &TSample::Code, &TSample::SetCode)
          .Property("Caption", &TSample::Caption, &TSample::SetCaption)
          .Property("Partner", &TSample::Partner, &TSample::SetPartner)
          .Property("Lines", &TSample::Lines, &TSample::SetLines)
          .Property("OnClick", &TSample::OnClick, &TSample::SetOnClick)
          .Property("Letter", &TSample::Letter, &TSample::SetLetter)
          .Property("WideCaption", &TSample::WideCaption, &TSample::SetWideCaption)
          .Property("Value", &TSample::Value, &TSample::SetValue)
          .Method("SampleClick", &TSample::SampleClick)
          .Build();
  return Info;
}

const TClassInfo& TSampleOwner::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TSampleOwner, TComponent>("TSampleOwner")
                                     .Method("PartClick", &TSampleOwner::PartClick)
                                     .Build();
  return Info;
}

// Throws on every read, which lets a test interrupt a listing halfway.
std::int32_t TFailingSample::Broken() const {
  throw EPropertyError("broken getter");
}

// Broken sits between two readable properties, so a listing shows both what precedes the failure
// and that nothing follows it. The properties have getters only.
const TClassInfo& TFailingSample::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TFailingSample, TComponent>("TFailingSample")
                                     .Property("Before", &TFailingSample::Before)
                                     .Property("Broken", &TFailingSample::Broken)
                                     .Property("After", &TFailingSample::After)
                                     .Build();
  return Info;
}

// Pairs a method's address, looked up by name in Class, with the object it will be called on.
// Class and Data are passed separately, so the caller must make sure that Data is an instance of
// Class.
TMethod HandlerOf(TClass Class, TObject* Data, const char* MethodName) {
  return TMethod{Class->MethodAddress(MethodName), Data};
}

} // namespace velmora::test
