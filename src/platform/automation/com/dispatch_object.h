// The COM backend's object reference: an object of another program (or of a COM server in
// this one) reached through IDispatch, member by member and by name, as any late-bound
// client reaches it.
#pragma once

#include <oaidl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/com/com_ptr.h"
#include "platform/automation/enumerator.h"
#include "platform/automation/object.h"

namespace plexidune::automation::com {

class DispatchObject : public Object {
 public:
  explicit DispatchObject(ComPtr<IDispatch> dispatch);

  // GetIDsOfNames for the member and the named arguments (once per class and names), then
  // Invoke: a put as DISPATCH_PROPERTYPUT with the value as the DISPID_PROPERTYPUT
  // argument; a read or a method call as a Basic client makes it, which lets the server
  // answer with a property or a method alike. `_NewEnum` is DISPID_NEWENUM and gives an
  // enumerator; the empty name is the default member.
  Variant invoke(std::u16string_view member, CallKind kind, Arguments& args) override;

  // The name the object's type information gives its class; "Object" when it has none.
  std::u16string className() const override;

  IDispatch* dispatch() const { return dispatch_.get(); }

 private:
  // The ids of the member and of the named arguments; `fresh` asks the server again.
  std::vector<DISPID> idsOf(std::u16string_view member, const Arguments& args, bool fresh = false);
  Variant call(const std::vector<DISPID>& ids, bool newEnum, CallKind kind, Arguments& args);
  // The object's type information, asked for once; null when it has none.
  ITypeInfo* typeInfo() const;
  // The class's identity for the id cache, read from its type information once; false
  // when the object offers none, so its ids are kept for this object alone.
  bool classKey(GUID& key);

  ComPtr<IDispatch> dispatch_;
  mutable ComPtr<ITypeInfo> typeInfo_;
  mutable bool typeInfoAsked_ = false;
  bool keyKnown_ = false;
  bool hasKey_ = false;
  GUID key_{};
  std::map<std::u16string, std::vector<DISPID>> ownIds_;
  mutable std::u16string className_;
};

// A collection's standard enumerator (IEnumVARIANT), item by item.
class DispatchEnumerator : public Enumerator {
 public:
  explicit DispatchEnumerator(ComPtr<IEnumVARIANT> items) : items_(std::move(items)) {}
  std::optional<Variant> next() override;
  IEnumVARIANT* items() const { return items_.get(); }

 private:
  ComPtr<IEnumVARIANT> items_;
};

// An object reference for `dispatch` (which gets a reference of its own); Nothing for null.
ObjectRef wrapDispatch(IDispatch* dispatch);
std::shared_ptr<Enumerator> wrapEnumerator(IEnumVARIANT* items);

// How many member-name lookups the id cache has answered and how many went to a server,
// for the tests that check the cache.
struct IdCacheCounts {
  int answered = 0;
  int asked = 0;
};
IdCacheCounts idCacheCounts();

}  // namespace plexidune::automation::com
