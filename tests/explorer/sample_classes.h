#pragma once

// Components that publish a property of every type kind, and one whose getter raises.

#include "platform/classes/component.h"
#include "platform/classes/strings.h"
#include "platform/classes/typinfo.h"

#include <cstdint>
#include <string>

namespace velmora::test {

enum class TSampleColor : std::uint8_t { scRed, scGreen, scBlue };
// Eighteen values, so a set of them can hold elements past the sixteenth.
enum class TSampleDigit : std::uint8_t {
  sd0,
  sd1,
  sd2,
  sd3,
  sd4,
  sd5,
  sd6,
  sd7,
  sd8,
  sd9,
  sd10,
  sd11,
  sd12,
  sd13,
  sd14,
  sd15,
  sd16,
  sd17
};

} // namespace velmora::test

namespace velmora {
template <> struct TTypeInfoOf<test::TSampleColor> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<test::TSampleDigit> { static const TTypeInfo* Get(); };
} // namespace velmora

namespace velmora::test {

class TSample : public TComponent {
  VELMORA_CLASS(TSample)
public:
  using TComponent::TComponent;

  std::int32_t Count() const { return FCount; }
  void SetCount(std::int32_t Value) { FCount = Value; }
  char Initial() const { return FInitial; }
  void SetInitial(char Value) { FInitial = Value; }
  TSampleColor Color() const { return FColor; }
  void SetColor(TSampleColor Value) { FColor = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  TSet<TSampleColor> Colors() const { return FColors; }
  void SetColors(TSet<TSampleColor> Value) { FColors = Value; }
  TSet<TSampleDigit> Digits() const { return FDigits; }
  void SetDigits(TSet<TSampleDigit> Value) { FDigits = Value; }
  double Ratio() const { return FRatio; }
  void SetRatio(double Value) { FRatio = Value; }
  TExtended Precise() const { return FPrecise; }
  void SetPrecise(TExtended Value) { FPrecise = Value; }
  Currency Amount() const { return FAmount; }
  void SetAmount(Currency Value) { FAmount = Value; }
  TDateTime When() const { return FWhen; }
  void SetWhen(TDateTime Value) { FWhen = Value; }
  TShortString Code() const { return FCode; }
  void SetCode(TShortString Value) { FCode = Value; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  TComponent* Partner() const { return FPartner; }
  void SetPartner(TComponent* Value) { FPartner = Value; }
  TStrings* Lines() const { return &FLines; }
  void SetLines(TStrings* Value) { FLines.Assign(Value); }
  TNotifyEvent OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = Value; }
  char16_t Letter() const { return FLetter; }
  void SetLetter(char16_t Value) { FLetter = Value; }
  const std::u16string& WideCaption() const { return FWideCaption; }
  void SetWideCaption(const std::u16string& Value) { FWideCaption = Value; }
  TVariant Value() const { return FValue; }
  void SetValue(TVariant Value) { FValue = Value; }

  // A published method, so that a handler of this class has a name to be found by.
  void SampleClick(TObject*) {}

private:
  std::int32_t FCount = 0;
  char FInitial = 'A';
  TSampleColor FColor = TSampleColor::scRed;
  bool FEnabled = false;
  TSet<TSampleColor> FColors;
  TSet<TSampleDigit> FDigits;
  double FRatio = 0;
  TExtended FPrecise;
  Currency FAmount;
  TDateTime FWhen;
  TShortString FCode;
  std::string FCaption;
  TComponent* FPartner = nullptr;
  mutable TStringList FLines;
  TNotifyEvent FOnClick;
  char16_t FLetter = u'x';
  std::u16string FWideCaption;
  TVariant FValue;
};

// An owner with handlers of its own, as a form has.
class TSampleOwner : public TComponent {
  VELMORA_CLASS(TSampleOwner)
public:
  using TComponent::TComponent;
  void PartClick(TObject*) {}
};

// Its second property's getter raises EPropertyError "broken getter".
class TFailingSample : public TComponent {
  VELMORA_CLASS(TFailingSample)
public:
  using TComponent::TComponent;
  std::int32_t Before() const { return 1; }
  std::int32_t Broken() const;
  std::int32_t After() const { return 3; }
};

// The handler entry of a published method of Class.
TMethod HandlerOf(TClass Class, TObject* Data, const char* MethodName);

} // namespace velmora::test
