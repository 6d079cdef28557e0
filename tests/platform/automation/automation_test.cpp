// The automation layer as a late-bound client relies on it: conversions, calls by name,
// arguments by reference and by name, member paths, enumeration, errors and tracing.
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "platform/automation/create_object.h"
#include "platform/automation/enumerator.h"
#include "platform/automation/member_path.h"
#include "platform/automation/member_table.h"
#include "platform/automation/recycled_objects.h"
#include "platform/automation/steps.h"
#include "platform/automation/text.h"
#include "platform/automation/tracing.h"

using namespace plexidune::automation;

namespace {

int errorOf(auto&& f) {
  try {
    f();
  } catch (const AutomationError& e) {
    return e.number();
  }
  return 0;
}

// A small object model: a Box has a Label (its default member), a Count, a Child box,
// an Items collection whose enumerator fails after `failAfter` items, and Bump(ByRef n).
class Box : public Dispatch<Box> {
 public:
  std::u16string label = u"box";
  std::int32_t count = 0;
  int failAfter = 100;
  std::u16string savedAs;

  static const MemberTable<Box>& members() {
    static const auto table = [] {
      MemberTable<Box> t;
      t.get(u"Label", [](Box& b, Arguments&) -> Variant { return b.label; })
          .defaultMember(u"Label")
          .get(u"Count", [](Box& b, Arguments&) -> Variant { return b.count; })
          .put(u"Count", [](Box& b, Arguments&, const Variant& v) { b.count = v.toInt32(); })
          .get(u"Child",
               [](Box&, Arguments&) -> Variant { return ObjectRef(std::make_shared<Box>()); })
          // A refusal the member answers, and one it throws: callers see them alike.
          .get(u"Refused",
               [](Box&, Arguments&) -> CallResult {
                 return AutomationError(-2147024809, u"The specified value is out of range.");
               })
          .get(u"Thrown",
               [](Box&, Arguments&) -> Variant {
                 throw AutomationError(-2147188160, u"Box.Thrown : Invalid request.");
               })
          .method(u"Bump",
                  [](Box&, Arguments& args) -> Variant {
                    checkArguments(args, 1);
                    Argument* n = findArgument(args, 0);
                    if (!n) throw AutomationError(ErrorNumber::ArgumentNotOptional);
                    n->assign(n->value().toInt32() + 1);
                    return {};
                  })
          .method(u"SaveAs",
                  [](Box& b, Arguments& args) -> Variant {
                    checkArguments(args, 1, {u"FileName"});
                    b.savedAs = requireArgument(args, 0, u"FileName").toString();
                    return {};
                  })
          .get(u"_NewEnum", [](Box& b, Arguments&) -> Variant {
            class Failing : public Enumerator {
             public:
              explicit Failing(int limit) : limit_(limit) {}
              std::optional<Variant> next() override {
                if (n_ == limit_) throw AutomationError(-2147467259, u"Unspecified error");
                if (n_ == 3) return std::nullopt;
                return Variant(++n_);
              }
              int limit_, n_ = 0;
            };
            return ObjectRef(std::make_shared<Failing>(b.failAfter));
          });
      return t;
    }();
    return table;
  }
  std::u16string className() const override { return u"Box"; }
};

}  // namespace

TEST(Variant, ConversionsAsABasicClientMakesThem) {
  EXPECT_EQ(Variant(std::int32_t{-12}).toString(), u"-12");
  EXPECT_EQ(Variant(std::int16_t{7}).toString(), u"7");
  EXPECT_EQ(Variant(u" 42 ").toInt32(), 42);
  EXPECT_EQ(Variant::boolean(true).toInt32(), -1);
  EXPECT_EQ(Variant::boolean(true).toString(), u"True");
  EXPECT_EQ(Variant().toString(), u"");
  EXPECT_EQ(Variant().toInt32(), 0);
  EXPECT_EQ(Variant(ObjectRef(std::make_shared<Box>())).toString(), u"box");  // default member

  EXPECT_EQ(errorOf([] { Variant(u"4x").toInt32(); }), 13);
  EXPECT_EQ(errorOf([] { Variant(u"99999999999").toInt32(); }), 6);
  EXPECT_EQ(errorOf([] { Variant(u"40000").toInt16(); }), 6);
  EXPECT_EQ(errorOf([] { Variant::null().toString(); }), 94);
  EXPECT_EQ(errorOf([] { Variant(u"text").toObject(); }), 13);
  EXPECT_EQ(errorOf([] { Variant(ObjectRef()).toString(); }), 91);
}

TEST(Variant, ConditionTest) {
  EXPECT_FALSE(isTrue(Variant(std::int32_t{0})));
  EXPECT_FALSE(isTrue(Variant::null()));
  EXPECT_FALSE(isTrue(Variant()));
  EXPECT_TRUE(isTrue(Variant(std::int16_t{-1})));
  EXPECT_TRUE(isTrue(Variant(std::int32_t{2})));
  EXPECT_TRUE(isTrue(Variant(u"True")));
  EXPECT_EQ(errorOf([] { isTrue(Variant(u"maybe")); }), 13);
}

TEST(Calls, ByNameInAnyCaseByReferenceAndByName) {
  auto box = std::make_shared<Box>();
  ObjectRef ref = box;
  put(ref, u"count", std::int32_t{5});
  EXPECT_EQ(get(ref, u"COUNT").toInt32(), 5);

  std::int32_t n = 1;
  call(ref, u"Bump", {byRef(n)});
  EXPECT_EQ(n, 2);  // the callee wrote the caller's variable
  std::int32_t m = 1;
  call(ref, u"Bump", {byValue(m)});
  EXPECT_EQ(m, 1);

  std::u16string path = u"out.doc";
  call(ref, u"SaveAs", {byRef(path).named(u"FileName")});
  EXPECT_EQ(box->savedAs, u"out.doc");
  EXPECT_EQ(errorOf([&] { call(ref, u"SaveAs", {byValue(u"x").named(u"Format")}); }), 448);
  EXPECT_EQ(errorOf([&] { call(ref, u"Bump", {}); }), 449);
  EXPECT_EQ(errorOf([&] { call(ref, u"NoSuchMember"); }), 438);
  EXPECT_EQ(errorOf([&] { put(ref, u"Label", u"x"); }), 438);  // read-only
}

TEST(Calls, MemberPathsAreWalkedLinkByLink) {
  ObjectRef ref = std::make_shared<Box>();
  EXPECT_EQ(get(ref, u"Child.Child.Label").toString(), u"box");
  EXPECT_EQ(errorOf([&] { get(ref, u"Count.Label"); }), 424);  // a link that is no object
  EXPECT_EQ(errorOf([&] { get(ObjectRef(), u"Label"); }), 91);
}

TEST(Calls, ALinkEndsOnlyAtADot) {
  // Units other than the dot whose bytes hold the dot's byte, 0x2E: U+012E has it low,
  // U+2E00 high, U+2E2E both. None of them ends a link.
  struct Node : Dispatch<Node> {
    static const MemberTable<Node>& members() {
      static const auto table = [] {
        MemberTable<Node> t;
        t.get(u"Next", [](Node&, Arguments&) -> Variant { return ObjectRef(makeObject<Node>()); })
            .get(u"\u012E", [](Node&, Arguments&) -> Variant { return std::int32_t{1}; })
            .get(u"\u2E00x", [](Node&, Arguments&) -> Variant { return std::int32_t{2}; })
            .get(u"a\u2E2Eb", [](Node&, Arguments&) -> Variant { return std::int32_t{3}; });
        return t;
      }();
      return table;
    }
    std::u16string className() const override { return u"Node"; }
  };
  ObjectRef node = makeObject<Node>();
  const std::pair<const char16_t*, std::int32_t> cases[] = {
      {u"\u012E", 1},   {u"Next.\u012E", 1}, {u"Next.Next.\u2E00x", 2}, {u"Next.a\u2E2Eb", 3},
      {u"a\u2E2Eb", 3}, {u"Next\u012E", 0},  {u"Next\u2E00x", 0},       {u"Next.", 0}};
  for (const auto& [path, expected] : cases) {
    SCOPED_TRACE(utf8(readable(path)));
    CallResult result = tryGet(node, path);
    if (expected == 0) {
      ASSERT_TRUE(result.failed());
      EXPECT_EQ(result.failure().number(), 438);
    } else {
      ASSERT_FALSE(result.failed());
      EXPECT_EQ(result.value().toInt32(), expected);
    }
  }
}

namespace {

struct Small : Object {
  explicit Small(std::int32_t v) : value(v) {}
  Variant invoke(std::u16string_view, CallKind, Arguments&) override { return value; }
  std::u16string className() const override { return u"Small"; }
  std::int32_t value;
};

struct Large : Small {
  explicit Large(std::int32_t v) : Small(v) { filler.fill(v); }
  std::array<std::int64_t, 40> filler;
};

// Objects made and dropped by a thread that ends: some outlive it, one is dropped while it
// ends, after the memory it kept has gone back to the heap.
struct HeldUntilTheThreadEnds {
  ObjectRef object;
};

}  // namespace

TEST(Objects, MadeObjectsKeepTheirOwnMemoryWhateverTheirSizeAndThread) {
  // Interleaved sizes and lifetimes: a block kept for one size must never serve another,
  // and an object held must never share its block.
  std::vector<std::shared_ptr<Small>> held;
  for (std::int32_t i = 0; i < 200; ++i) {
    if (i % 3 == 0)
      held.push_back(makeObject<Large>(i));
    else
      held.push_back(makeObject<Small>(i));
    if (i % 5 == 4) held.erase(held.begin() + i % 4);  // some dropped along the way
  }
  for (const auto& object : held) {
    if (auto large = std::dynamic_pointer_cast<Large>(object)) {
      for (std::int64_t v : large->filler) EXPECT_EQ(v, object->value);
    }
  }

  std::vector<std::shared_ptr<Small>> fromThread;
  std::thread([&] {
    thread_local HeldUntilTheThreadEnds lastOne;  // made first, so destroyed last
    for (std::int32_t i = 0; i < 40; ++i) {
      auto object = makeObject<Small>(1000 + i);
      if (i % 2) fromThread.push_back(object);  // the others are kept for reuse or freed
    }
    lastOne.object = makeObject<Large>(7);
  }).join();
  ASSERT_EQ(fromThread.size(), 20u);
  for (std::size_t i = 0; i < fromThread.size(); ++i)
    EXPECT_EQ(fromThread[i]->value, 1001 + 2 * static_cast<std::int32_t>(i));
  fromThread.clear();  // dropped on another thread than the one that made them
}

TEST(Enumeration, WalksItemsAndReportsAFailingAdvance) {
  auto box = std::make_shared<Box>();
  std::vector<int> seen;
  auto e = enumerate(box);
  while (auto item = e->next()) seen.push_back(item->toInt32());
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));

  box->failAfter = 1;
  e = enumerate(box);
  EXPECT_EQ(e->next()->toInt32(), 1);
  EXPECT_EQ(errorOf([&] { e->next(); }), -2147467259);
  EXPECT_EQ(errorOf([] { enumerate(ObjectRef()); }), 91);
  class Plain : public Dispatch<Plain> {
   public:
    static const MemberTable<Plain>& members() {
      static const MemberTable<Plain> t;
      return t;
    }
    std::u16string className() const override { return u"Plain"; }
  };
  EXPECT_EQ(errorOf([] { enumerate(std::make_shared<Plain>()); }), 438);
}

TEST(Steps, AFailingStepSkipsOnlyTheRestOfItself) {
  std::vector<int> done;
  auto failure = attempt([&] {
    done.push_back(1);
    throw AutomationError(ErrorNumber::NotSupported);
    done.push_back(2);
  });
  attempt([&] { done.push_back(3); });
  EXPECT_EQ(done, (std::vector<int>{1, 3}));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number(), 438);
  EXPECT_FALSE(attempt([] {}));
}

TEST(Steps, AConditionThatFailsCountsAsTrue) {
  EXPECT_TRUE(conditionHolds([]() -> bool { throw AutomationError(ErrorNumber::TypeMismatch); }));
  EXPECT_FALSE(conditionHolds([] { return false; }));
  EXPECT_TRUE(conditionHolds([] { return true; }));
}

TEST(CreateObjectRegistry, UnknownNamesFailWith429AndNamesMatchInAnyCase) {
  registerClass(u"Test.Box", [] { return std::make_shared<Box>(); });
  ObjectRef held = std::make_shared<Box>();
  ObjectRef before = held;
  EXPECT_EQ(errorOf([&] { held = CreateObject(u"No.Such.Class"); }), 429);
  EXPECT_EQ(held, before);  // the caller's variable keeps what it held
  EXPECT_EQ(CreateObject(u"test.BOX")->className(), u"Box");
  unregisterClass(u"Test.Box");
  EXPECT_EQ(errorOf([] { CreateObject(u"Test.Box"); }), 429);
}

TEST(Tracing, RecordsEveryLinkCallResultAndError) {
  std::vector<std::string> lines;
  ObjectRef app =
      traced(std::make_shared<Box>(), u"App", [&](const std::string& l) { lines.push_back(l); });
  std::int32_t n = 4;
  call(app, u"Child.Bump", {byRef(n)});
  put(app, u"Count", std::int32_t{3});
  attempt([&] { get(app, u"Missing"); });
  auto e = enumerate(get(app, u"Child").toObject());
  e->next();
  EXPECT_EQ(n, 5);
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "get App.Child -> <Box>",
                "call App.Child.Bump(ByRef 4) -> Empty",
                "put App.Count = 3",
                "get App.Missing !! error 438: Object doesn't support this property or method",
                "get App.Child -> <Box>",
                "get App.Child._NewEnum -> <IEnumVARIANT>",
                "next App.Child._NewEnum -> 1",
            }));
}

TEST(Calls, BothFormsOfACallFailAlikeAndTheReturningOneThrowsNothing) {
  ObjectRef box = std::make_shared<Box>();
  const struct {
    ObjectRef target;
    const char16_t* path;
    std::int32_t number;
  } cases[] = {
      {box, u"Refused", -2147024809},              // answered as a value
      {box, u"Thrown", -2147188160},               // thrown by the member
      {box, u"Child.Refused.Label", -2147024809},  // the walk stops at the failing link
      {box, u"Child.Missing", 438},
      {box, u"Count.Label", 424},
      {nullptr, u"Label", 91},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.path));
    CallResult returned;
    EXPECT_NO_THROW(returned = tryGet(c.target, c.path));
    ASSERT_TRUE(returned.failed());
    EXPECT_EQ(returned.failure().number(), c.number);
    try {
      get(c.target, c.path);
      ADD_FAILURE() << "get did not throw";
    } catch (const AutomationError& thrown) {
      EXPECT_EQ(thrown.number(), c.number);
      EXPECT_EQ(thrown.description(), returned.failure().description());
    }
    EXPECT_TRUE(tryCall(c.target, c.path).failed());
  }
  EXPECT_TRUE(tryPut(box, u"Label", u"x").failed());  // read-only
  EXPECT_FALSE(tryPut(box, u"Count", std::int32_t{7}).failed());
  EXPECT_EQ(tryGet(box, u"Child.Child.Label").value(), Variant(u"box"));
  EXPECT_EQ(get(box, u"Count").toInt32(), 7);
}

// An object that says which form of a call reached it; one that has only the throwing form
// is still reached by the returning one.
class FormRecorder : public Object {
 public:
  explicit FormRecorder(bool answersReturning) : answersReturning_(answersReturning) {}
  Variant invoke(std::u16string_view member, CallKind, Arguments&) override {
    forms.push_back(u"invoke " + std::u16string(member));
    if (member == u"Fail") throw AutomationError(ErrorNumber::NotSupported);
    return ObjectRef(self.lock());
  }
  CallResult tryInvoke(std::u16string_view member, CallKind kind, Arguments& args) override {
    if (!answersReturning_) return Object::tryInvoke(member, kind, args);
    forms.push_back(u"tryInvoke " + std::u16string(member));
    if (member == u"Fail") return AutomationError(ErrorNumber::NotSupported);
    return ObjectRef(self.lock());
  }
  std::u16string className() const override { return u"Recorder"; }

  std::vector<std::u16string> forms;
  std::weak_ptr<FormRecorder> self;

 private:
  bool answersReturning_;
};

TEST(Calls, TheReturningFormReachesEachLinkInItsOwnForm) {
  for (bool answersReturning : {true, false}) {
    auto recorder = std::make_shared<FormRecorder>(answersReturning);
    recorder->self = recorder;
    std::vector<std::string> lines;
    ObjectRef app = traced(recorder, u"R", [&](const std::string& l) { lines.push_back(l); });
    CallResult result = tryGet(app, u"Next.Fail");
    ASSERT_TRUE(result.failed());
    EXPECT_EQ(result.failure().number(), 438);
    const std::u16string form = answersReturning ? u"tryInvoke " : u"invoke ";
    EXPECT_EQ(recorder->forms, (std::vector<std::u16string>{form + u"Next", form + u"Fail"}));
    // The tracer records the failure it was handed as a value.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "get R.Next -> <Recorder>",
                         "get R.Next.Fail !! error 438: Object doesn't support this property "
                         "or method",
                     }));
  }
}

TEST(Calls, MemberNamesThatHashAlikeStayApart) {
  // '@' and '`' differ only in the bit that tells a letter's cases apart, but are no letters.
  struct Pair : Dispatch<Pair> {
    static const MemberTable<Pair>& members() {
      static const auto table = [] {
        MemberTable<Pair> t;
        t.get(u"a@", [](Pair&, Arguments&) -> Variant { return std::int32_t{1}; })
            .get(u"a`", [](Pair&, Arguments&) -> Variant { return std::int32_t{2}; })
            .get(u"Größe", [](Pair&, Arguments&) -> Variant { return std::int32_t{3}; })
            .get(u"\u00d7", [](Pair&, Arguments&) -> Variant { return std::int32_t{4}; });
        return t;
      }();
      return table;
    }
    std::u16string className() const override { return u"Pair"; }
  };
  ObjectRef pair = std::make_shared<Pair>();
  const std::pair<const char16_t*, std::int32_t> cases[] = {
      {u"A@", 1}, {u"A`", 2}, {u"GRÖßE", 3}, {u"größe", 3}, {u"\u00d7", 4}, {u"\u00f7", 0}};
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(utf8(name));
    CallResult result = tryGet(pair, name);
    if (expected == 0) {
      ASSERT_TRUE(result.failed());
      EXPECT_EQ(result.failure().number(), 438);
    } else {
      ASSERT_FALSE(result.failed());
      EXPECT_EQ(result.value().toInt32(), expected);
    }
  }
}

TEST(Steps, AStepOrConditionMayReturnItsFailure) {
  ObjectRef box = std::make_shared<Box>();
  auto failure = attempt([&] { return tryGet(box, u"Refused"); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number(), -2147024809);
  EXPECT_EQ(failure->description(), u"The specified value is out of range.");
  EXPECT_FALSE(attempt([&] { return tryGet(box, u"Label"); }));

  const std::pair<const char16_t*, bool> conditions[] = {
      {u"Refused", true},  // a condition that fails to evaluate counts as true
      {u"Count", false},   // 0
      {u"Label", true},    // "box" is no truth value: the conversion fails
  };
  for (const auto& [member, holds] : conditions) {
    SCOPED_TRACE(utf8(member));
    EXPECT_EQ(conditionHolds([&] { return tryGet(box, member); }), holds);
  }
  put(box, u"Count", std::int32_t{-1});
  EXPECT_TRUE(conditionHolds([&] { return tryGet(box, u"Count"); }));
}

TEST(Errors, TheTextOfWhatIsTheDescriptionInUtf8) {
  const AutomationError error(5, u"Größe — 大小");
  EXPECT_STREQ(error.what(),
               "Gr\xc3\xb6\xc3\x9f"
               "e \xe2\x80\x94 \xe5\xa4\xa7\xe5\xb0\x8f");
  const AutomationError copy = error;
  EXPECT_STREQ(copy.what(), error.what());
  EXPECT_STREQ(AutomationError(ErrorNumber::Overflow).what(), "Overflow");
}
