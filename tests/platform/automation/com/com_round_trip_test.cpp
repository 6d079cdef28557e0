// The COM backend both ways within one process: the program's own objects offered through
// IDispatch, reached again through the client's object reference, so every value, argument
// shape and failure crosses VARIANTs, DISPPARAMS and EXCEPINFO twice, as they cross to and
// from another program. Also the reference counts, checked with an object that counts them.
#include <gtest/gtest.h>
#include <ole2.h>

#include "platform/automation/automation_error.h"
#include "platform/automation/com/com_error.h"
#include "platform/automation/com/com_runtime.h"
#include "platform/automation/com/create_installed.h"
#include "platform/automation/com/dispatch_object.h"
#include "platform/automation/com/object_dispatch.h"
#include "platform/automation/com/variant_conversion.h"
#include "platform/automation/enumerator.h"
#include "platform/automation/member_path.h"
#include "platform/automation/member_table.h"
#include "platform/automation/tracing.h"

using namespace plexidune::automation;
using namespace plexidune::automation::com;

namespace {

int errorOf(auto&& f) {
  try {
    f();
  } catch (const AutomationError& e) {
    return e.number();
  }
  return 0;
}

std::u16string textOf(auto&& f) {
  try {
    f();
  } catch (const AutomationError& e) {
    return e.description();
  }
  return u"(no error)";
}

const char16_t* kindName(const Variant& v) {
  switch (v.type()) {
    case Variant::Type::Empty:
      return u"Empty";
    case Variant::Type::Null:
      return u"Null";
    case Variant::Type::Boolean:
      return u"Boolean";
    case Variant::Type::Int16:
      return u"Int16";
    case Variant::Type::Int32:
      return u"Int32";
    case Variant::Type::String:
      return u"String";
    case Variant::Type::Object:
      return u"Object";
  }
  return u"?";
}

// A shelf answers what it was given (Echo, KindOf), writes arguments by reference (Bump,
// Shout), takes a named one (SaveAs), keeps a Count, hands out another shelf (Child), fails
// on request (Fail) and lists 1, 2, 3 through _NewEnum, failing instead of `failAt`.
class Shelf : public Dispatch<Shelf> {
 public:
  std::int32_t count = 0;
  std::u16string savedAs;
  int failAt = 0;

  static const MemberTable<Shelf>& members() {
    static const auto table = [] {
      MemberTable<Shelf> t;
      t.method(u"Echo", [](Shelf&, Arguments& args) { return requireArgument(args, 0); })
          .method(
              u"KindOf",
              [](Shelf&, Arguments& args) -> Variant { return kindName(requireArgument(args, 0)); })
          .method(u"Bump",
                  [](Shelf&, Arguments& args) -> Variant {
                    checkArguments(args, 1);
                    Argument* n = findArgument(args, 0);
                    if (!n) throw AutomationError(ErrorNumber::ArgumentNotOptional);
                    n->assign(n->value().toInt32() + 1);
                    return {};
                  })
          .method(u"Shout",
                  [](Shelf&, Arguments& args) -> Variant {
                    Argument* s = findArgument(args, 0);
                    s->assign(upperCase(s->value().toString()) + u"!");
                    return std::int32_t{1};
                  })
          .method(u"SaveAs",
                  [](Shelf& self, Arguments& args) -> Variant {
                    checkArguments(args, 1, {u"FileName"});
                    self.savedAs = requireArgument(args, 0, u"FileName").toString();
                    return {};
                  })
          .get(u"Count", [](Shelf& self, Arguments&) -> Variant { return self.count; })
          .put(u"Count",
               [](Shelf& self, Arguments&, const Variant& v) { self.count = v.toInt32(); })
          .get(u"Name", [](Shelf&, Arguments&) -> Variant { return u"shelf"; })
          .defaultMember(u"Name")
          .get(u"Child",
               [](Shelf&, Arguments&) -> Variant { return ObjectRef(std::make_shared<Shelf>()); })
          .method(u"Fail",
                  [](Shelf&, Arguments& args) -> Variant {
                    throw AutomationError(requireArgument(args, 0).toInt32(),
                                          requireArgument(args, 1).toString());
                  })
          .get(u"_NewEnum", [](Shelf& self, Arguments&) -> Variant {
            class Items : public Enumerator {
             public:
              explicit Items(int failAt) : failAt_(failAt) {}
              std::optional<Variant> next() override {
                if (++n_ == failAt_) throw AutomationError(-2147188160, u"The shelf fell.");
                if (n_ > 3) return std::nullopt;
                return Variant(std::int32_t{n_});
              }
              int failAt_, n_ = 0;
            };
            return ObjectRef(std::make_shared<Items>(self.failAt));
          });
      return t;
    }();
    return table;
  }
  std::u16string className() const override { return u"Shelf"; }
};

class ComRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initialize());
    local = std::make_shared<Shelf>();
    remote = wrapDispatch(dispatchInterface(local).get());
  }
  void TearDown() override {
    remote.reset();
    local.reset();
    EXPECT_EQ(liveInterfaces(), 0);  // every interface handed out was released
  }
  std::shared_ptr<Shelf> local;
  ObjectRef remote;
};

TEST_F(ComRoundTrip, EveryKindOfValueArrivesAsItWasSentAndComesBack) {
  const ObjectRef object = std::make_shared<Shelf>();
  const struct {
    Variant value;
    const char16_t* kind;
  } cases[] = {
      {Variant(), u"Empty"},
      {Variant::null(), u"Null"},
      {Variant::boolean(true), u"Boolean"},
      {Variant::boolean(false), u"Boolean"},
      {Variant(std::int16_t{-32768}), u"Int16"},
      {Variant(std::int32_t{-2147483647 - 1}), u"Int32"},
      {Variant(std::int32_t{70000}), u"Int32"},
      {Variant(u""), u"String"},
      {Variant(std::u16string(u"a\0b\r\n\u4E2D\U0001F600", 7)), u"String"},
      {Variant(ObjectRef()), u"Object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.value));
    EXPECT_EQ(call(remote, u"KindOf", {byValue(c.value)}).toString(), c.kind);
    Variant back = call(remote, u"Echo", {byValue(c.value)});
    EXPECT_EQ(back, c.value);
  }
  // An object goes over as a dispatch interface and comes back as a reference to it,
  // which reaches the same object.
  Variant back = call(remote, u"Echo", {byValue(Variant(object))});
  ASSERT_TRUE(back.isObject());
  EXPECT_EQ(back.toString(), u"shelf");  // through its default member
  EXPECT_EQ(back.toObject()->className(), u"Shelf");
}

TEST_F(ComRoundTrip, BooleansAreMinusOneAndZeroOnTheWire) {
  ScopedVariant v;
  toVariant(Variant::boolean(true), v.v);
  EXPECT_EQ(V_VT(&v.v), VT_BOOL);
  EXPECT_EQ(V_BOOL(&v.v), -1);
  ScopedVariant f;
  toVariant(Variant::boolean(false), f.v);
  EXPECT_EQ(V_BOOL(&f.v), 0);
}

TEST_F(ComRoundTrip, OtherKindsAreConvertedAsVariantChangeTypeConvertsThem) {
  ScopedVariant byte, big, real, date, array, reference;
  V_VT(&byte.v) = VT_UI1;
  V_UI1(&byte.v) = 200;
  EXPECT_EQ(fromVariant(byte.v), Variant(std::int32_t{200}));
  V_VT(&big.v) = VT_I8;
  V_I8(&big.v) = 1LL << 40;
  EXPECT_EQ(fromVariant(big.v), Variant(u"1099511627776"));  // too wide: its digits
  V_VT(&real.v) = VT_R8;
  V_R8(&real.v) = 2.5;
  EXPECT_EQ(fromVariant(real.v), Variant(u"2.5"));
  std::int32_t held = 17;
  V_VT(&reference.v) = VT_BYREF | VT_I4;
  V_I4REF(&reference.v) = reinterpret_cast<LONG*>(&held);
  EXPECT_EQ(fromVariant(reference.v), Variant(std::int32_t{17}));
  V_VT(&array.v) = VT_ARRAY | VT_I4;
  V_ARRAY(&array.v) = SafeArrayCreateVector(VT_I4, 0, 2);
  EXPECT_EQ(errorOf([&] { fromVariant(array.v); }), 13);
}

TEST_F(ComRoundTrip, ArgumentsByReferenceAreWrittenBackIntoTheCallersVariables) {
  std::int32_t n = 41;
  call(remote, u"Bump", {byRef(n)});
  EXPECT_EQ(n, 42);
  std::int32_t m = 41;
  call(remote, u"Bump", {byValue(m)});
  EXPECT_EQ(m, 41);
  std::u16string s = u"talk";
  EXPECT_EQ(call(remote, u"Shout", {byRef(s)}).toInt32(), 1);
  EXPECT_EQ(s, u"TALK!");
  Variant v = std::int32_t{9};  // a variable of any kind takes the callee's kind
  call(remote, u"Shout", {byRef(v)});
  EXPECT_EQ(v, Variant(u"9!"));
  // The callee's value that the caller's variable cannot hold is a type mismatch.
  std::int32_t number = 1;
  EXPECT_EQ(errorOf([&] { call(remote, u"Shout", {byRef(number)}); }), 13);
}

TEST_F(ComRoundTrip, NamedArgumentsPutsAndPaths) {
  call(remote, u"saveas", {byValue(u"C:\\out.doc").named(u"FileName")});
  EXPECT_EQ(local->savedAs, u"C:\\out.doc");
  EXPECT_EQ(errorOf([&] { call(remote, u"SaveAs", {byValue(u"x").named(u"Format")}); }), 448);
  put(remote, u"Count", std::int32_t{5});
  EXPECT_EQ(local->count, 5);
  EXPECT_EQ(get(remote, u"COUNT"), Variant(std::int32_t{5}));
  EXPECT_EQ(get(remote, u"Child.Child.Name"), Variant(u"shelf"));
}

TEST_F(ComRoundTrip, FailuresKeepTheirNumbersAndTexts) {
  const struct {
    Arguments args;
    std::int32_t number;
    std::u16string text;
  } cases[] = {
      {{byValue(std::int32_t{5152}), byValue(u"This is not a valid file name.")},
       5152,
       u"This is not a valid file name."},
      {{byValue(std::int32_t{-2147188160}), byValue(u"PowerPoint could not open the file.")},
       -2147188160,
       u"PowerPoint could not open the file."},
      {{byValue(std::int32_t{53}), byValue(u"")}, 53, u"File not found"},
  };
  for (const auto& c : cases) {
    Arguments args = c.args;
    EXPECT_EQ(errorOf([&] { call(remote, u"Fail", args); }), c.number);
    EXPECT_EQ(textOf([&] { call(remote, u"Fail", args); }), c.text);
  }
  EXPECT_EQ(errorOf([&] { call(remote, u"NoSuchMember"); }), 438);
  EXPECT_EQ(errorOf([&] { put(remote, u"Name", u"x"); }), 438);  // read-only
  EXPECT_EQ(errorOf([&] { call(remote, u"Bump"); }), 449);
  EXPECT_EQ(errorOf([&] { call(remote, u"Bump", {byValue(1), byValue(2)}); }), 450);
}

TEST_F(ComRoundTrip, TheStandardEnumeratorWalksAndReportsAFailingAdvance) {
  std::vector<std::int32_t> seen;
  auto items = enumerate(remote);
  EXPECT_EQ(items->className(), u"IEnumVARIANT");
  while (auto item = items->next()) seen.push_back(item->toInt32());
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3}));

  local->failAt = 2;
  auto failing = enumerate(remote);
  EXPECT_EQ(failing->next(), Variant(std::int32_t{1}));
  EXPECT_EQ(errorOf([&] { failing->next(); }), -2147188160);
  auto again = enumerate(remote);
  again->next();
  EXPECT_EQ(textOf([&] { again->next(); }), u"The shelf fell.");
}

TEST_F(ComRoundTrip, IdsAreAskedOncePerClassAndNames) {
  get(remote, u"Count");  // the class's first lookup of the name
  const auto before = idCacheCounts();
  ObjectRef other = wrapDispatch(dispatchInterface(std::make_shared<Shelf>()).get());
  get(other, u"count");
  get(remote, u"COUNT");
  const auto after = idCacheCounts();
  EXPECT_EQ(after.asked, before.asked);
  EXPECT_EQ(after.answered, before.answered + 2);
  // Another set of argument names is another lookup.
  call(other, u"SaveAs", {byValue(u"x").named(u"FileName")});
  EXPECT_EQ(idCacheCounts().asked, after.asked + 1);
}

// An IDispatch that counts its references: Self answers the object itself, Take takes one
// argument of any kind, _NewEnum hands out an enumerator that yields the object twice.
class Counted final : public IDispatch, public IEnumVARIANT {
 public:
  long references = 1;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
      *out = static_cast<IDispatch*>(this);
    } else if (IsEqualIID(iid, IID_IEnumVARIANT)) {
      *out = static_cast<IEnumVARIANT*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    ++references;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT n, LCID,
                                          DISPID* ids) override {
    for (UINT i = 0; i < n; ++i) {
      ids[i] = DISPID_UNKNOWN;
      if (_wcsicmp(names[i], L"Self") == 0) ids[i] = 1;
      if (_wcsicmp(names[i], L"Take") == 0) ids[i] = 2;
    }
    return ids[0] == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT*) override {
    if (id == DISPID_NEWENUM) {
      served = 0;
      V_VT(result) = VT_UNKNOWN;
      V_UNKNOWN(result) = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    if (id == 1) {
      V_VT(result) = VT_DISPATCH;
      V_DISPATCH(result) = this;
      AddRef();
      return S_OK;
    }
    if (id == 2) return params->cArgs == 1 ? S_OK : DISP_E_BADPARAMCOUNT;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG, VARIANT* items, ULONG* fetched) override {
    if (served == 2) {
      if (fetched) *fetched = 0;
      return S_FALSE;
    }
    ++served;
    V_VT(&items[0]) = VT_DISPATCH;
    V_DISPATCH(&items[0]) = this;
    AddRef();
    if (fetched) *fetched = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

 private:
  int served = 0;
};

TEST(ComReferences, EveryReferenceTakenIsReleased) {
  ASSERT_TRUE(initialize());
  Counted counted;
  {
    ObjectRef object = wrapDispatch(&counted);
    EXPECT_EQ(counted.references, 2);
    {
      Variant self = get(object, u"Self");
      Variant again = get(object, u"Self.Self.Self");
      EXPECT_EQ(counted.references, 4);  // the two answers kept, the links between let go
    }
    EXPECT_EQ(counted.references, 2);
    call(object, u"Take", {byValue(Variant(object))});
    Variant variable = object;
    call(object, u"Take", {byRef(variable)});
    variable = Variant();
    EXPECT_EQ(errorOf([&] { call(object, u"Take"); }), 450);
    EXPECT_EQ(errorOf([&] { call(object, u"Missing"); }), 438);
    auto items = enumerate(object);
    while (auto item = items->next()) EXPECT_TRUE(item->isObject());
    items.reset();
    EXPECT_EQ(counted.references, 2);
  }
  EXPECT_EQ(counted.references, 1);
}

TEST(ComErrors, HresultsAreTheNumbersABasicClientReports) {
  const struct {
    HRESULT hr;
    std::int32_t number;
  } cases[] = {
      {DISP_E_UNKNOWNNAME, 438},
      {DISP_E_MEMBERNOTFOUND, 438},
      {DISP_E_BADPARAMCOUNT, 450},
      {DISP_E_PARAMNOTOPTIONAL, 449},
      {DISP_E_TYPEMISMATCH, 13},
      {MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 53), 53},
      {static_cast<HRESULT>(0x80048240), -2147188160},
      {E_FAIL, -2147467259},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorFromInvoke(c.hr, nullptr).number(), c.number) << std::hex << c.hr;
  }
  // Through EXCEPINFO: the server's code and its text; a FACILITY_CONTROL code without a
  // text gets the run-time's.
  EXCEPINFO own{};
  own.scode = static_cast<HRESULT>(0x80048240);
  own.bstrDescription = SysAllocString(L"PowerPoint could not open the file.");
  auto failure = errorFromInvoke(DISP_E_EXCEPTION, &own);
  EXPECT_EQ(failure.number(), -2147188160);
  EXPECT_EQ(failure.description(), u"PowerPoint could not open the file.");
  EXCEPINFO bare{};
  bare.scode = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 76);
  failure = errorFromInvoke(DISP_E_EXCEPTION, &bare);
  EXPECT_EQ(failure.number(), 76);
  EXPECT_EQ(failure.description(), u"Path not found");
  EXCEPINFO coded{};
  coded.wCode = 1004;
  EXPECT_EQ(errorFromInvoke(DISP_E_EXCEPTION, &coded).number(), 1004);
}

TEST(ComCreation, AnUnregisteredNameCannotBeCreated) {
  EXPECT_FALSE(isRegistered(u"Plexidune.NoSuchClass"));
  EXPECT_EQ(errorOf([] { createInstalled(u"Plexidune.NoSuchClass"); }), 429);
}

}  // namespace
