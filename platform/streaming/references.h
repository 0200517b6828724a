#pragma once

// Where a reference read from a stream is to be stored, and the process-wide list of the
// global references (root name "." name) that wait for their root.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TComponent;
class TObject;
struct TPropInfo;

// One step from a component to an object below it: a published object property by name, or
// an item of a collection by position.
struct TPathStep {
  std::string Property;
  int Item = -1;
};
using TObjectPath = std::vector<TPathStep>;

// A reference property of an object reached from the component whose record held it. The
// object is found again through the path when the reference is set, so a collection item that
// went away in between is never touched. The texts and the path are views: whoever keeps a
// site keeps what they show.
struct TReferenceSite {
  TComponent* Guard = nullptr;
  std::span<const TPathStep> Path;
  std::string_view PropName;
  std::string_view ObjectName; // the object as messages name it
  std::string_view PropPath;   // the property path as stored
};

// An object as messages name it: a component by its name, or by its class name when it has
// none (a collection item, an unnamed component). The view lasts while the object keeps its
// name.
std::string_view StreamObjectName(TObject* Object);

// The object that has the property, or none when the path no longer leads to one.
TObject* ResolveSiteObject(const TReferenceSite& Site);
// The site's reference property on that object, or none.
const TPropInfo* ResolveSiteProperty(TObject* Object, const TReferenceSite& Site);

struct TPendingReference {
  TComponent* Root = nullptr; // the root of the read that met it
  TReferenceSite Site;
  std::string_view RootName;
  std::string_view Name;
};

// Appends a copy to the list. Until the end of the read that calls ResolvePendingReferences
// next, that read answers for the entry's components; from then on the entry leaves the list
// when its root or its site's component is destroyed.
void AddPendingReference(const TPendingReference& Reference);
// Drops the entries of the read in progress whose site's component IsGone (a child the read
// freed).
void DropPendingReferencesOf(const std::function<bool(TComponent*)>& IsGone);

// Offers every entry in read order, its texts valid for the call; an entry leaves the list
// when Try answers true. An exception out of Try ends the pass; that entry leaves the list
// too, so that it cannot fail every later read again.
void ResolvePendingReferences(const std::function<bool(const TPendingReference&)>& Try);

} // namespace velmora
