#pragma once

// The file-call gate of the fault tests: counts the calls while it is installed and makes the
// chosen one fail with an errno, or kills the process there, before it is made.

#include "platform/core/file_calls.h"

#include <optional>
#include <vector>

namespace velmora::test {

struct TFaultPlan {
  enum class TAction { Count, Fail, Kill };
  TAction Action = TAction::Count;
  // The call, counted from 1 since the gate was installed, that fails or kills.
  int Point = 0;
  int Error = 0;
  // When given, Point counts the calls of this kind only.
  std::optional<TFileCall> Only = std::nullopt;
};

// Installs the gate for its lifetime; one at a time.
class TFaultGate {
public:
  explicit TFaultGate(TFaultPlan Plan = {});
  ~TFaultGate();
  TFaultGate(const TFaultGate&) = delete;
  TFaultGate& operator=(const TFaultGate&) = delete;

  int Calls() const;
  // The kinds of the calls, in the order counted.
  std::vector<TFileCall> Trace() const;
  // Whether the planned call was reached and failed.
  bool Struck() const;
  TFileCall StruckCall() const;
};

const char* FileCallName(TFileCall Call);

} // namespace velmora::test
