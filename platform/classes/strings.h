#pragma once

#include "platform/classes/persistent.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// Ordered texts, each with an optional object attached (not owned).
class TStrings : public TPersistent {
  VELMORA_CLASS(TStrings)
public:
  virtual int Count() const = 0;
  // Indexed access; a bad index raises EListError "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)".
  virtual const std::string& Strings(int Index) const = 0;
  virtual void SetStrings(int Index, const std::string& Text) = 0;
  virtual TObject* Objects(int Index) const = 0;
  virtual void SetObjects(int Index, TObject* Object) = 0;

  // The texts come by value, so that one read or built for the list moves into it.
  int Add(std::string Text) { return AddObject(std::move(Text), nullptr); }
  virtual int AddObject(std::string Text, TObject* Object);
  virtual void Insert(int Index, std::string Text) {
    InsertObject(Index, std::move(Text), nullptr);
  }
  virtual void InsertObject(int Index, std::string Text, TObject* Object) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  int IndexOf(std::string_view Text) const; // exact comparison; -1 when absent

  // The lines joined, each ended by "\n"; setting it splits at "\n" (a "\r" before it dropped).
  std::string Text() const;
  void SetText(std::string_view Value);

  void Assign(TPersistent* Source) override;     // from any TStrings: texts and objects
  void DefineProperties(TFiler& Filer) override; // "Strings": the lines
};

class TStringList : public TStrings {
  VELMORA_CLASS(TStringList)
public:
  int Count() const override { return static_cast<int>(FItems.size()); }
  const std::string& Strings(int Index) const override;
  void SetStrings(int Index, const std::string& Text) override;
  TObject* Objects(int Index) const override;
  void SetObjects(int Index, TObject* Object) override;
  void InsertObject(int Index, std::string Text, TObject* Object) override;
  void Delete(int Index) override;
  void Clear() override { FItems.clear(); }

private:
  struct Item {
    std::string Text;
    TObject* Object = nullptr;
  };
  std::vector<Item> FItems;
};

} // namespace velmora
