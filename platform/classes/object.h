#pragma once

#include <memory>
#include <string_view>

namespace velmora {

struct TClassInfo;
using TClass = const TClassInfo*;

// T's metadata, looked up once: a call of StaticClassInfo() itself is dearer, for it carries
// the table's construction on first use.
template <class T> TClass ClassOf() {
  static const TClass Class = &T::StaticClassInfo();
  return Class;
}

// Declares a class's link to its metadata: the class's own TClassInfo, defined in its source
// file with a TClassBuilder (see typinfo.h), and the virtual ClassType() that answers it.
#define VELMORA_CLASS(ThisClass)                                                                   \
public:                                                                                            \
  static const ::velmora::TClassInfo& StaticClassInfo();                                           \
  ::velmora::TClass ClassType() const override {                                                   \
    return ::velmora::ClassOf<ThisClass>();                                                        \
  }                                                                                                \
                                                                                                   \
private:

// The root of every class that has metadata.
class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static const TClassInfo& StaticClassInfo();
  virtual TClass ClassType() const { return ClassOf<TObject>(); }

  std::string_view ClassName() const;
  bool InheritsFrom(TClass Class) const;
  // Most checks meet the exact class, which spares the walk up the ancestors.
  template <class T> bool Is() const {
    const TClass Class = ClassOf<T>();
    return ClassType() == Class || InheritsFrom(Class);
  }

  // Frees the object in two phases: Destroy() runs the destruction steps, which may raise (the
  // object then stays alive as Destroy left it); then the C++ destructor, which never throws.
  void Free();

protected:
  // The destruction steps. A descendant does its own steps and calls its base's Destroy().
  virtual void Destroy() {}
};

// Frees Object when it is not none.
inline void Free(TObject* Object) {
  if (Object)
    Object->Free();
}

// Checked cast: none stays none; an object of another class raises EInvalidCast.
[[noreturn]] void RaiseInvalidCast();
template <class T> T* As(TObject* Object) {
  if (Object && !Object->Is<T>())
    RaiseInvalidCast();
  return static_cast<T*>(Object);
}

// Deleter for std::unique_ptr over objects that are freed in two phases.
struct TFreeDeleter {
  void operator()(TObject* Object) const { Free(Object); }
};

// The owning pointer for a component or object that has no owner: freed through Free().
template <class T> using TOwned = std::unique_ptr<T, TFreeDeleter>;

// Frees the held object now and passes on an error its freeing raises, which a TOwned's
// destructor cannot (it is noexcept: such an error there ends the program). The pointer lets go
// first, so an object whose freeing failed stays as Free left it, for its owner to free.
template <class T> void FreeNow(TOwned<T>& Owned) {
  Free(Owned.release());
}

} // namespace velmora
