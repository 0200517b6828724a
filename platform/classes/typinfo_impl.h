/*
 * Turns pointers to members into the type-erased entries of a class table. TClassBuilder collects
 * them in a TClassInfo: for a property it deduces the value type from the getter, looks up its
 * description through TTypeInfoOf, wraps the getter and setter in lambdas that check the instance
 * with Self, and lets BindAccessors fill the std::functions that fit the type. Ordinal values pass
 * through TOrdinal, which checks the range on the way in. A published method is stored with its
 * type erased beside its signature, and TEvent compares that signature before it restores the type
 * and makes the call.
 */
#pragma once

// The templates behind typinfo.h: the type information of the built-in property types, the
// accessors a property gets for its value type, the class builder and the event call.

#include "platform/classes/typinfo.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace velmora {

// The primary template has no definition, so a value type without a specialisation cannot be
// published. These must be declared before the first property that uses them; the bodies are in
// typinfo.cpp.
template <> struct TTypeInfoOf<std::int32_t> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<bool> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<char> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<char16_t> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<std::string> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<TShortString> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<std::u16string> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<double> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<TExtended> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<Currency> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<TDateTime> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<TVariant> { static const TTypeInfo* Get(); };
// A full specialisation wins over the one for TEvent<Args...> below, which gives this event its
// own name. It has to be declared before anything uses the type.
template <> struct TTypeInfoOf<TNotifyEvent> { static const TTypeInfo* Get(); };

// A pointer to a class with metadata: a class type resolved on first use.
template <class T> struct TTypeInfoOf<T*, std::enable_if_t<std::is_base_of_v<TObject, T>>> {
  static const TTypeInfo* Get() {
    // The unary + turns the lambda into the plain function pointer that TTypeInfo::Class stores.
    // StaticClassInfo runs only when the class is asked for, so two classes may have properties of
    // each other's type.
    static const TTypeInfo Info =
        TTypeInfo::Class(+[]() -> TClass { return &T::StaticClassInfo(); });
    return &Info;
  }
};

template <class E> struct TTypeInfoOf<TSet<E>> {
  static const TTypeInfo* Get() {
    // Fetched first because the set type keeps its address. The enumeration needs a TTypeInfoOf of
    // its own, and one with more than 32 values makes TTypeInfo::Set throw on first use.
    static const TTypeInfo* Element = TTypeInfoOf<E>::Get();
    static const TTypeInfo Info =
        TTypeInfo::Set(std::string("set of ") + std::string(Element->Name()), *Element);
    return &Info;
  }
};

template <class... Args> struct TTypeInfoOf<TEvent<Args...>> {
  static const TTypeInfo* Get() {
    // Events of different signatures share this name, so it cannot tell them apart; the signature
    // check in BindAccessors does.
    static const TTypeInfo Info = TTypeInfo::Method("TEvent");
    return &Info;
  }
};

namespace typinfo_detail {

[[noreturn]] void RaisePropertyType();
[[noreturn]] void RaisePropertyRange();
// Value when it lies in [Low, High]; EPropertyError otherwise.
std::int64_t CheckedOrdinal(std::int64_t Value, std::int64_t Low, std::int64_t High);
// Conversion of wide-string values, which the accessors hand out as UTF-8. Code points of lone
// surrogates pass both ways; other malformed UTF-8 raises EConvertError.
std::string Utf16ToUtf8(std::u16string_view Text);
std::u16string Utf8ToUtf16(std::string_view Text);
// The declaration index of a property of that name declared by a class with the parent Parent
// after the properties Own: the index it has in the parent (or earlier in Own) when redeclared,
// otherwise the next free one.
int DeclarationIndex(TClass Parent, const std::vector<TPropInfo>& Own, std::string_view Name);

// The instance as the class whose accessor is called; none or another class raises EInvalidCast.
template <class C> C* Self(TObject* Instance) {
  // The static_cast below tests nothing, so this check is what stops an accessor from running on
  // an object of an unrelated class.
  if (!Instance || !Instance->Is<C>())
    RaiseInvalidCast();
  return static_cast<C*>(Instance);
}

// How a value type maps onto the ordinal accessors.
template <class V, class = void> struct TOrdinal { static constexpr bool IsOrdinal = false; };
template <> struct TOrdinal<std::int32_t> {
  static constexpr bool IsOrdinal = true;
  static std::int64_t ToOrd(std::int32_t Value) { return Value; }
  static std::int32_t FromOrd(std::int64_t Value, const TTypeInfo&) {
    // Checked before the narrowing: 2147483648 raises EPropertyError and does not turn into a
    // negative number.
    return static_cast<std::int32_t>(CheckedOrdinal(Value, INT32_MIN, INT32_MAX));
  }
};
template <> struct TOrdinal<bool> {
  static constexpr bool IsOrdinal = true;
  static std::int64_t ToOrd(bool Value) { return Value ? 1 : 0; }
  static bool FromOrd(std::int64_t Value, const TTypeInfo&) {
    return CheckedOrdinal(Value, 0, 1) != 0;
  }
};
template <> struct TOrdinal<char> {
  static constexpr bool IsOrdinal = true;
  // Goes through unsigned char so that the byte 0xE9 reads as 233 even where char is signed.
  // FromOrd accepts the same range, 0 to 255.
  static std::int64_t ToOrd(char Value) { return static_cast<unsigned char>(Value); }
  static char FromOrd(std::int64_t Value, const TTypeInfo&) {
    return static_cast<char>(static_cast<unsigned char>(CheckedOrdinal(Value, 0, 255)));
  }
};
template <> struct TOrdinal<char16_t> {
  static constexpr bool IsOrdinal = true;
  static std::int64_t ToOrd(char16_t Value) { return Value; }
  static char16_t FromOrd(std::int64_t Value, const TTypeInfo&) {
    return static_cast<char16_t>(CheckedOrdinal(Value, 0, 0xFFFF));
  }
};
template <class E> struct TOrdinal<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr bool IsOrdinal = true;
  static std::int64_t ToOrd(E Value) { return static_cast<std::int64_t>(Value); }
  // Only the values the enumeration names.
  static E FromOrd(std::int64_t Value, const TTypeInfo& Type) {
    // The names are counted from 0, so the enumeration's values must run from 0 without gaps, in
    // the order of the names. With three names, 0 to 2 are accepted.
    const auto Count = static_cast<std::int64_t>(Type.EnumNames().size());
    return static_cast<E>(CheckedOrdinal(Value, 0, Count - 1));
  }
};
template <class E> struct TOrdinal<TSet<E>> {
  static constexpr bool IsOrdinal = true;
  static std::int64_t ToOrd(TSet<E> Value) { return Value.Bits; }
  // Only the bits of the set's elements.
  static TSet<E> FromOrd(std::int64_t Value, const TTypeInfo& Type) {
    // With 3 elements the largest mask is (1 << 3) - 1 = 7, so 8 is refused, as is a negative
    // value. The shift is done in 64 bits because a set of 32 elements shifts by 32.
    TSet<E> Result;
    Result.Bits = static_cast<std::uint32_t>(
        CheckedOrdinal(Value, 0, (std::int64_t{1} << Type.ElementCount()) - 1));
    return Result;
  }
};

template <class T> struct TIsEvent : std::false_type {};
template <class... Args> struct TIsEvent<TEvent<Args...>> : std::true_type {
  // The same typeid expression as in TClassBuilder::Method, so a method and an event with equal
  // parameters compare equal.
  static const std::type_info& Signature() { return typeid(void(Args...)); }
};

template <class T> struct TIsObjectPointer : std::false_type {};
// T must be a complete class here, since is_base_of has to see its bases.
template <class T> struct TIsObjectPointer<T*> : std::is_base_of<TObject, T> {};

// Sets the accessors of Prop that fit the value type V. Read is V(TObject*); Write is
// void(TObject*, V), or none for a read-only property.
template <class V, class Read, class Write>
void BindAccessors(TPropInfo& Prop, Read Get, Write Set) {
  // A read-only property passes nullptr as Set. The branches on this are if constexpr because a
  // lambda that calls nullptr would not compile.
  constexpr bool Writable = !std::is_same_v<Write, std::nullptr_t>;
  if constexpr (TOrdinal<V>::IsOrdinal) {
    Prop.GetOrd = [Get](TObject* I) -> std::int64_t { return TOrdinal<V>::ToOrd(Get(I)); };
    // FromOrd needs the type to know its range, so Prop.PropType must be set before this function
    // is called.
    if constexpr (Writable)
      Prop.SetOrd = [Set, Type = Prop.PropType](TObject* I, std::int64_t Value) {
        Set(I, TOrdinal<V>::FromOrd(Value, *Type));
      };
  } else if constexpr (std::is_same_v<V, std::string>) {
    Prop.GetStr = Get;
    if constexpr (Writable)
      Prop.SetStr = Set;
  } else if constexpr (std::is_same_v<V, TShortString> || std::is_same_v<V, TVariant>) {
    Prop.GetStr = [Get](TObject* I) { return Get(I).Value; };
    if constexpr (Writable)
      Prop.SetStr = [Set](TObject* I, std::string Value) { Set(I, V{std::move(Value)}); };
  } else if constexpr (std::is_same_v<V, std::u16string>) {
    Prop.GetStr = [Get](TObject* I) { return Utf16ToUtf8(Get(I)); };
    // The conversion runs before Set, so malformed UTF-8 raises EConvertError and leaves the
    // property as it was.
    if constexpr (Writable)
      Prop.SetStr = [Set](TObject* I, const std::string& Value) { Set(I, Utf8ToUtf16(Value)); };
  } else if constexpr (std::is_same_v<V, double>) {
    Prop.GetFloat = Get;
    if constexpr (Writable)
      Prop.SetFloat = Set;
  } else if constexpr (std::is_same_v<V, TExtended> || std::is_same_v<V, TDateTime>) {
    Prop.GetFloat = [Get](TObject* I) { return Get(I).Value; };
    if constexpr (Writable)
      Prop.SetFloat = [Set](TObject* I, double Value) { Set(I, V{Value}); };
  } else if constexpr (std::is_same_v<V, Currency>) {
    // Currency gets both pairs: code that treats it as a float works through double, while
    // GetCurrProp and SetCurrProp find the exact pair first.
    Prop.GetFloat = [Get](TObject* I) { return Get(I).ToDouble(); };
    Prop.GetCurr = Get;
    if constexpr (Writable) {
      Prop.SetFloat = [Set](TObject* I, double Value) { Set(I, Currency::FromDouble(Value)); };
      Prop.SetCurr = Set;
    }
  } else if constexpr (TIsObjectPointer<V>::value) {
    using T = std::remove_pointer_t<V>;
    // The conversion to TObject* happens in typed code, where the compiler knows V, so callers can
    // handle any class pointer alike.
    Prop.GetObject = [Get](TObject* I) -> TObject* { return Get(I); };
    if constexpr (Writable)
      Prop.SetObject = [Set](TObject* I, TObject* Value) {
        // An object of another class is refused before anything is stored.
        if (Value && !Value->Is<T>())
          RaisePropertyType();
        Set(I, static_cast<T*>(Value));
      };
  } else if constexpr (TIsEvent<V>::value) {
    Prop.GetMethod = [Get](TObject* I) { return Get(I).Method(); };
    if constexpr (Writable)
      Prop.SetMethod = [Set](TObject* I, TMethod Value) {
        // A method of another signature is refused on assignment, before it could be called with
        // the wrong arguments. A value without Code skips the check and is passed on as an
        // unassigned event.
        if (Value.Code &&
            (!Value.Code->Signature || *Value.Code->Signature != TIsEvent<V>::Signature()))
          RaisePropertyType();
        Set(I, V(Value));
      };
  } else {
    // The condition depends on V, so it fails only when this branch is compiled for an unsupported
    // type.
    static_assert(!sizeof(V), "no published property type for this value type");
  }
}

// Takes a getter's type apart; only const member functions without parameters match. Value drops
// const and reference, so a getter returning const std::string& has the value type std::string,
// and ReturnsReference records what was dropped. Since noexcept is part of a function's type, it
// needs the second specialisation.
template <class M> struct TGetterOf;
template <class B, class R> struct TGetterOf<R (B::*)() const> {
  using Class = B;
  using Value = std::remove_cvref_t<R>;
  static constexpr bool ReturnsReference = std::is_reference_v<R>;
};
template <class B, class R>
struct TGetterOf<R (B::*)() const noexcept> : TGetterOf<R (B::*)() const> {};

// Matches a non-const member returning void with one parameter. Dropping const and reference lets
// a setter taking const std::string& pair with a getter that returns std::string by value.
template <class M> struct TSetterOf;
template <class B, class V> struct TSetterOf<void (B::*)(V)> {
  using Class = B;
  using Value = std::remove_cvref_t<V>;
};
template <class B, class V>
struct TSetterOf<void (B::*)(V) noexcept> : TSetterOf<void (B::*)(V)> {};

template <class C, class... Args>
void InvokeHandler(const TMethodEntry& Entry, TObject* Instance, Args... Arguments) {
  // any_cast asks for exactly the type that was stored, which is why TClassBuilder::Method
  // converts the handler to a member of C first; another type would throw std::bad_any_cast.
  auto Handler = std::any_cast<void (C::*)(Args...)>(Entry.Handler);
  (Self<C>(Instance)->*Handler)(std::forward<Args>(Arguments)...);
}

} // namespace typinfo_detail

template <class C, class Parent> class TClassBuilder {
public:
  explicit TClassBuilder(std::string_view ClassName) {
    FInfo.ClassName = ClassName;
    // A root class names void as its parent and keeps a null Parent. Otherwise the parent's table
    // is completed here, before any property is added, because the numbering of properties
    // continues from it.
    if constexpr (!std::is_void_v<Parent>) {
      static_assert(std::is_base_of_v<Parent, C>, "the parent must be a base of the class");
      FInfo.Parent = &Parent::StaticClassInfo();
    }
    // An abstract class, or one that cannot be constructed from an owner, keeps a null factory;
    // without the test the new expression would not compile.
    if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> &&
                  std::is_constructible_v<C, TComponent*>)
      FInfo.CreateComponent = [](TComponent* Owner) -> TComponent* { return new C(Owner); };
    if constexpr (std::is_base_of_v<TCollectionItem, C> && !std::is_abstract_v<C> &&
                  std::is_constructible_v<C, TCollection*>)
      FInfo.CreateItem = [](TCollection* Collection) -> TCollectionItem* {
        return new C(Collection);
      };
  }

  // A read-only property.
  template <class Getter>
  TClassBuilder& Property(std::string_view Name, Getter Get, TPropOptions Options = {}) {
    // The nullptr leaves the setter empty, which the access functions report as a read-only
    // property.
    return AddProperty(Name, Get, nullptr, Options);
  }
  template <class Getter, class Setter>
  TClassBuilder& Property(std::string_view Name, Getter Get, Setter Set,
                          TPropOptions Options = {}) {
    using GetValue = typename typinfo_detail::TGetterOf<Getter>::Value;
    using SetValue = typename typinfo_detail::TSetterOf<Setter>::Value;
    using SetClass = typename typinfo_detail::TSetterOf<Setter>::Class;
    // Compared without const and reference, so the two may pass the value differently but must
    // agree on its type.
    static_assert(std::is_same_v<GetValue, SetValue>, "getter and setter differ in type");
    static_assert(std::is_base_of_v<SetClass, C>, "the setter belongs to another class");
    // Value is the lambda's own copy, so moving it on hands a string over without a second copy.
    auto Write = [Set](TObject* Instance, SetValue Value) {
      (typinfo_detail::Self<C>(Instance)->*Set)(std::move(Value));
    };
    return AddProperty(Name, Get, Write, Options);
  }

  // A published method: void (C::*)(Args...), declared by C or an ancestor.
  template <class B, class... Args>
  TClassBuilder& Method(std::string_view Name, void (B::*Handler)(Args...)) {
    static_assert(std::is_base_of_v<B, C>, "the method belongs to another class");
    TMethodEntry Entry;
    Entry.Name = Name;
    Entry.Signature = &typeid(void(Args...));
    // Handlers of different parameters share one pointer type here. It may be called only after a
    // cast back to the exact type, which TEvent does once the signatures match.
    Entry.Invoke = reinterpret_cast<void (*)()>(&typinfo_detail::InvokeHandler<C, Args...>);
    // The method may be declared by an ancestor B. Converting it to a member of C gives the type
    // that InvokeHandler looks for.
    Entry.Handler = static_cast<void (C::*)(Args...)>(Handler);
    FInfo.Methods.push_back(std::move(Entry));
    return *this;
  }

  // A published field: a member of C pointing to a component of class T.
  template <class B, class T> TClassBuilder& Field(std::string_view Name, T* B::*Member) {
    static_assert(std::is_base_of_v<B, C>, "the field belongs to another class");
    static_assert(std::is_base_of_v<TComponent, T>, "a field holds a component");
    TFieldEntry Entry;
    Entry.Name = Name;
    // Kept as a function for the same reason as a class type: the component's table is not built
    // while this one still is.
    Entry.FieldClass = +[]() -> TClass { return &T::StaticClassInfo(); };
    Entry.FGet = [Member](TObject* Instance) -> TComponent* {
      return typinfo_detail::Self<C>(Instance)->*Member;
    };
    // The static_cast relies on a value already checked, so callers go through TFieldEntry::Set,
    // which runs CanHold first.
    Entry.FSet = [Member](TObject* Instance, TComponent* Value) {
      typinfo_detail::Self<C>(Instance)->*Member = static_cast<T*>(Value);
    };
    FInfo.Fields.push_back(std::move(Entry));
    return *this;
  }

  // Moves the table out of the builder, so it is called once and last. The tables in FDerived are
  // not carried along; they are built later, from the object's final place.
  TClassInfo Build() { return std::move(FInfo); }

private:
  template <class Getter, class Write>
  TClassBuilder& AddProperty(std::string_view Name, Getter Get, Write Set, TPropOptions Options) {
    using Value = typename typinfo_detail::TGetterOf<Getter>::Value;
    static_assert(std::is_base_of_v<typename typinfo_detail::TGetterOf<Getter>::Class, C>,
                  "the getter belongs to another class");
    TPropInfo Prop;
    Prop.Name = Name;
    Prop.PropType = TTypeInfoOf<Value>::Get();
    // Looks at the properties added so far, so the order of the Property calls is the declaration
    // order.
    Prop.NameIndex = typinfo_detail::DeclarationIndex(FInfo.Parent, FInfo.OwnProperties, Name);
    Prop.Default = Options.Default;
    Prop.Stored = Options.Stored;
    auto Read = [Get](TObject* Instance) -> Value {
      return (typinfo_detail::Self<C>(Instance)->*Get)();
    };
    typinfo_detail::BindAccessors<Value>(Prop, Read, Set);
    // Only a getter that returns a reference can be viewed: one returning by value would leave the
    // view pointing at a temporary that is already gone.
    if constexpr (std::is_same_v<Value, std::string> &&
                  typinfo_detail::TGetterOf<Getter>::ReturnsReference)
      Prop.ViewStr = [Get](TObject* Instance) -> std::string_view {
        return (typinfo_detail::Self<C>(Instance)->*Get)();
      };
    FInfo.OwnProperties.push_back(std::move(Prop));
    return *this;
  }

  TClassInfo FInfo;
};

template <class... Args> void TEvent<Args...>::operator()(Args... Arguments) const {
  // Calling an unassigned event does nothing.
  if (!FMethod.Code)
    return;
  // Must precede the cast below, since calling through a pointer of another function type is
  // undefined.
  if (!FMethod.Code->Signature || *FMethod.Code->Signature != typeid(void(Args...)))
    RaiseInvalidCast();
  using Entry = void (*)(const TMethodEntry&, TObject*, Args...);
  // Restores the type that TClassBuilder::Method erased. The instance is checked later, in
  // InvokeHandler, where a null Data raises EInvalidCast.
  reinterpret_cast<Entry>(FMethod.Code->Invoke)(*FMethod.Code, FMethod.Data,
                                                std::forward<Args>(Arguments)...);
}

} // namespace velmora
