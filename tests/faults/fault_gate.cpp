/*
 * Counts the file calls and strikes the planned one. The plan, counters and trace are variables of
 * this file, because the installed gate is a plain function that gets only the kind of the call.
 * The constructor resets them before it installs the gate, and the destructor only takes the gate
 * away.
 */
#include "tests/faults/fault_gate.h"

#include <atomic>
#include <csignal>
#include <mutex>

namespace velmora::test {

namespace {

TFaultPlan Plan;
std::atomic<int> Counted{0};
std::atomic<bool> HasStruck{false};
std::atomic<TFileCall> StruckKind{TFileCall::Open};
// The calls come from the saves' helper threads too.
std::mutex TraceLock;
std::vector<TFileCall> CallTrace;

std::atomic<int> CountedOfKind{0};

int Gate(TFileCall Call) {
  const int Counter = ++Counted;
  // With Only given, a call of another kind gets 0, which a Point counted from 1 never equals.
  // Only = Unlink with Point = 1 strikes the first unlink, whatever calls came before it.
  const int Point = !Plan.Only ? Counter : *Plan.Only == Call ? ++CountedOfKind : 0;
  {
    std::lock_guard<std::mutex> Guard(TraceLock);
    CallTrace.push_back(Call);
  }
  if (Point != Plan.Point || Plan.Action == TFaultPlan::TAction::Count)
    return 0;
  if (Plan.Action == TFaultPlan::TAction::Kill)
    std::raise(SIGKILL);
  // The kind is stored before the flag, so a thread that sees HasStruck true also reads the kind
  // that was struck.
  StruckKind = Call;
  HasStruck = true;
  return Plan.Error;
}

} // namespace

TFaultGate::TFaultGate(TFaultPlan NewPlan) {
  Plan = NewPlan;
  Counted = 0;
  CountedOfKind = 0;
  HasStruck = false;
  CallTrace.clear();
  SetFileCallGate(Gate);
}

TFaultGate::~TFaultGate() {
  SetFileCallGate(nullptr);
}

int TFaultGate::Calls() const {
  return Counted;
}

std::vector<TFileCall> TFaultGate::Trace() const {
  std::lock_guard<std::mutex> Guard(TraceLock);
  return CallTrace;
}

bool TFaultGate::Struck() const {
  return HasStruck;
}

TFileCall TFaultGate::StruckCall() const {
  return StruckKind;
}

const char* FileCallName(TFileCall Call) {
  switch (Call) {
  case TFileCall::Open:
    return "open";
  case TFileCall::Write:
    return "write";
  case TFileCall::Flush:
    return "flush";
  case TFileCall::SyncFile:
    return "file sync";
  case TFileCall::SyncFolder:
    return "folder sync";
  case TFileCall::Mode:
    return "mode";
  case TFileCall::Close:
    return "close";
  case TFileCall::Rename:
    return "rename";
  case TFileCall::Link:
    return "link";
  case TFileCall::Unlink:
    return "unlink";
  case TFileCall::MakeFolder:
    return "mkdir";
  case TFileCall::Lock:
    return "lock";
  }
  return "?";
}

} // namespace velmora::test
