#pragma once

// Putting things back when a scope ends, however it ends.

#include <utility>

namespace velmora {

// Saves a variable and gives it back its value at the end of the scope; the second form sets it
// for the scope first.
template <class T> class TRestore {
public:
  explicit TRestore(T& Variable) : FVariable(Variable), FSaved(Variable) {}
  TRestore(T& Variable, T Value) : FVariable(Variable), FSaved(std::move(Variable)) {
    FVariable = std::move(Value);
  }
  ~TRestore() { FVariable = std::move(FSaved); }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

private:
  T& FVariable;
  T FSaved;
};

// Runs OnExit at the end of the scope.
template <class F> class TScopeExit {
public:
  explicit TScopeExit(F OnExit) : FOnExit(std::move(OnExit)) {}
  ~TScopeExit() { FOnExit(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

private:
  F FOnExit;
};

} // namespace velmora
