// Calls through IDispatch: names to ids (cached per class), arguments into DISPPARAMS and
// by-reference copies back into the caller's variables, the answer and the failure.
#include "platform/automation/com/dispatch_object.h"

#include <ole2.h>

#include <cstring>

#include "platform/automation/automation_error.h"
#include "platform/automation/com/com_error.h"
#include "platform/automation/com/com_runtime.h"
#include "platform/automation/com/variant_conversion.h"
#include "platform/automation/text.h"

namespace plexidune::automation::com {

namespace {

struct GuidLess {
  bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

// Ids found so far, by class and by the names asked together (the member, then its named
// arguments), in upper case since names match without regard to case.
std::map<GUID, std::map<std::u16string, std::vector<DISPID>>, GuidLess>& classIds() {
  static std::map<GUID, std::map<std::u16string, std::vector<DISPID>>, GuidLess> ids;
  return ids;
}

IdCacheCounts counts;

// The storage of one call's arguments: each slot as DISPPARAMS wants it, and for an
// argument by reference the copy the slot points at. Cleared however the call ends.
struct CallArguments {
  std::vector<VARIANT> slots;
  std::vector<VARIANT> copies;
  std::vector<DISPID> namedIds;
  // The argument of the caller's list that each slot holds.
  std::vector<std::size_t> source;

  explicit CallArguments(std::size_t count) : slots(count), copies(count) {
    for (auto& v : slots) VariantInit(&v);
    for (auto& v : copies) VariantInit(&v);
  }
  ~CallArguments() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (!(V_VT(&slots[i]) & VT_BYREF)) VariantClear(&slots[i]);
      VariantClear(&copies[i]);
    }
  }
  CallArguments(const CallArguments&) = delete;
  CallArguments& operator=(const CallArguments&) = delete;

  // A by-reference argument points at a copy of the caller's value: a Variant variable's
  // as VT_VARIANT, a typed variable's in its own type, as a Basic client passes them. The
  // callee may replace the copy.
  void fill(std::size_t slot, const Argument& argument) {
    if (!argument.isByRef()) {
      toVariant(argument.value(), slots[slot]);
      return;
    }
    VARIANT& copy = copies[slot];
    toVariant(argument.value(), copy);
    VARIANT& s = slots[slot];
    switch (argument.refersToVariant() ? VARTYPE{VT_VARIANT} : V_VT(&copy)) {
      case VT_BSTR:
        V_VT(&s) = VT_BYREF | VT_BSTR;
        V_BSTRREF(&s) = &V_BSTR(&copy);
        break;
      case VT_I4:
        V_VT(&s) = VT_BYREF | VT_I4;
        V_I4REF(&s) = &V_I4(&copy);
        break;
      case VT_I2:
        V_VT(&s) = VT_BYREF | VT_I2;
        V_I2REF(&s) = &V_I2(&copy);
        break;
      case VT_BOOL:
        V_VT(&s) = VT_BYREF | VT_BOOL;
        V_BOOLREF(&s) = &V_BOOL(&copy);
        break;
      default:
        V_VT(&s) = VT_BYREF | VT_VARIANT;
        V_VARIANTREF(&s) = &copy;
        break;
    }
  }
};

}  // namespace

IdCacheCounts idCacheCounts() { return counts; }

DispatchObject::DispatchObject(ComPtr<IDispatch> dispatch) : dispatch_(std::move(dispatch)) {}

ITypeInfo* DispatchObject::typeInfo() const {
  if (!typeInfoAsked_) {
    typeInfoAsked_ = true;
    UINT count = 0;
    if (SUCCEEDED(dispatch_->GetTypeInfoCount(&count)) && count > 0)
      dispatch_->GetTypeInfo(0, LOCALE_USER_DEFAULT, typeInfo_.put());
  }
  return typeInfo_.get();
}

bool DispatchObject::classKey(GUID& key) {
  if (!keyKnown_) {
    keyKnown_ = true;
    TYPEATTR* attributes = nullptr;
    if (ITypeInfo* info = typeInfo();
        info && SUCCEEDED(info->GetTypeAttr(&attributes)) && attributes) {
      key_ = attributes->guid;
      hasKey_ = !IsEqualGUID(key_, GUID_NULL);
      info->ReleaseTypeAttr(attributes);
    }
  }
  key = key_;
  return hasKey_;
}

std::vector<DISPID> DispatchObject::idsOf(std::u16string_view member, const Arguments& args,
                                          bool fresh) {
  std::vector<std::u16string> names{std::u16string(member)};
  std::u16string cacheKey = upperCase(member);
  for (const auto& a : args) {
    if (!a.isNamed()) continue;
    names.push_back(a.name());
    cacheKey += u'\0';
    cacheKey += upperCase(a.name());
  }
  GUID key;
  auto& cache = classKey(key) ? classIds()[key] : ownIds_;
  if (auto it = cache.find(cacheKey); it != cache.end()) {
    if (!fresh) {
      ++counts.answered;
      return it->second;
    }
    cache.erase(it);
  }
  ++counts.asked;
  std::vector<LPOLESTR> pointers;
  for (auto& n : names) pointers.push_back(reinterpret_cast<LPOLESTR>(n.data()));
  std::vector<DISPID> ids(names.size(), DISPID_UNKNOWN);
  HRESULT hr = dispatch_->GetIDsOfNames(IID_NULL, pointers.data(), static_cast<UINT>(names.size()),
                                        LOCALE_USER_DEFAULT, ids.data());
  if (FAILED(hr)) {
    // The member is known but one of the argument names is not.
    if (hr == DISP_E_UNKNOWNNAME && ids[0] != DISPID_UNKNOWN && names.size() > 1)
      throw AutomationError(ErrorNumber::NamedArgumentNotFound);
    throw errorFromInvoke(hr, nullptr);
  }
  cache[cacheKey] = ids;
  return ids;
}

Variant DispatchObject::invoke(std::u16string_view member, CallKind kind, Arguments& args) {
  const bool newEnum = equalsIgnoringCase(member, u"_NewEnum");
  std::vector<DISPID> ids;
  if (newEnum) {
    ids = {DISPID_NEWENUM};
  } else if (member.empty()) {
    ids = {DISPID_VALUE};
    for (const auto& a : args)
      if (a.isNamed()) throw AutomationError(ErrorNumber::NamedArgumentNotFound);
  } else {
    const int answered = counts.answered;
    ids = idsOf(member, args);
    if (counts.answered != answered) {
      // Ids from the cache: a server started afresh may number its members otherwise, or
      // know a member's id only once asked for its name, and then says it has no such
      // member. Asked again, it gives the ids it uses now, and the call is made once more.
      try {
        return call(ids, false, kind, args);
      } catch (const AutomationError& failure) {
        if (failure.number() != static_cast<std::int32_t>(ErrorNumber::NotSupported)) throw;
        ids = idsOf(member, args, true);
      }
    }
  }
  return call(ids, newEnum, kind, args);
}

Variant DispatchObject::call(const std::vector<DISPID>& ids, bool newEnum, CallKind kind,
                             Arguments& args) {
  // Slots run backwards: the named arguments first (for a put, the value as
  // DISPID_PROPERTYPUT before them), then the positional ones from the last to the first.
  const bool isPut = kind == CallKind::Put;
  if (isPut && args.empty()) throw AutomationError(ErrorNumber::ArgumentNotOptional);
  CallArguments packed(args.size());
  std::vector<std::size_t> positional, named;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (isPut && i + 1 == args.size()) continue;
    (args[i].isNamed() ? named : positional).push_back(i);
  }
  std::size_t slot = 0;
  auto place = [&](std::size_t argument) {
    packed.fill(slot, args[argument]);
    packed.source.push_back(argument);
    ++slot;
  };
  if (isPut) {
    packed.namedIds.push_back(DISPID_PROPERTYPUT);
    place(args.size() - 1);
  }
  for (std::size_t k = 0; k < named.size(); ++k) {
    packed.namedIds.push_back(ids[1 + k]);
    place(named[k]);
  }
  for (auto it = positional.rbegin(); it != positional.rend(); ++it) place(*it);

  DISPPARAMS params{};
  params.rgvarg = packed.slots.empty() ? nullptr : packed.slots.data();
  params.cArgs = static_cast<UINT>(packed.slots.size());
  params.rgdispidNamedArgs = packed.namedIds.empty() ? nullptr : packed.namedIds.data();
  params.cNamedArgs = static_cast<UINT>(packed.namedIds.size());
  const WORD flags = isPut ? DISPATCH_PROPERTYPUT : DISPATCH_METHOD | DISPATCH_PROPERTYGET;

  ScopedVariant result;
  EXCEPINFO exception{};
  UINT badArgument = 0;
  HRESULT hr = dispatch_->Invoke(ids[0], IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                 isPut ? nullptr : &result.v, &exception, &badArgument);

  // What the callee left in the copies goes back into the caller's variables, also after
  // a failure (a callee may have written before it failed); then the failure is reported.
  for (std::size_t s = 0; s < packed.source.size(); ++s) {
    Argument& argument = args[packed.source[s]];
    if (!argument.isByRef()) continue;
    if (FAILED(hr)) {
      try {
        argument.assign(fromVariant(packed.copies[s]));
      } catch (const AutomationError&) {
      }
    } else {
      argument.assign(fromVariant(packed.copies[s]));
    }
  }
  if (FAILED(hr)) throw errorFromInvoke(hr, &exception);
  if (isPut) return {};

  if (newEnum) {
    IUnknown* unknown = V_VT(&result.v) == VT_UNKNOWN    ? V_UNKNOWN(&result.v)
                        : V_VT(&result.v) == VT_DISPATCH ? V_DISPATCH(&result.v)
                                                         : nullptr;
    auto items = ComPtr<IUnknown>::share(unknown).query<IEnumVARIANT>(IID_IEnumVARIANT);
    if (!items) throw AutomationError(ErrorNumber::NotSupported);
    return ObjectRef(wrapEnumerator(items.get()));
  }
  return fromVariant(result.v);
}

std::u16string DispatchObject::className() const {
  if (!className_.empty()) return className_;
  Bstr name;
  if (ITypeInfo* info = typeInfo();
      info &&
      SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr)))
    className_ = name.text();
  if (className_.empty()) className_ = u"Object";
  return className_;
}

std::optional<Variant> DispatchEnumerator::next() {
  ScopedVariant item;
  ULONG fetched = 0;
  HRESULT hr = items_->Next(1, &item.v, &fetched);
  if (FAILED(hr)) throw errorFromCall(hr, items_.get(), IID_IEnumVARIANT);
  if (hr != S_OK || fetched == 0) return std::nullopt;
  return fromVariant(item.v);
}

ObjectRef wrapDispatch(IDispatch* dispatch) {
  if (!dispatch) return nullptr;
  return std::make_shared<DispatchObject>(ComPtr<IDispatch>::share(dispatch));
}

std::shared_ptr<Enumerator> wrapEnumerator(IEnumVARIANT* items) {
  return std::make_shared<DispatchEnumerator>(ComPtr<IEnumVARIANT>::share(items));
}

}  // namespace plexidune::automation::com
