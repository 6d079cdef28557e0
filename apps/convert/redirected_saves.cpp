// Wrapping the word processor's objects to move their saves where word::saveLocation says.
#include "convert/redirected_saves.h"

#include <memory>

#include "office/word/save_location.h"
#include "platform/automation/enumerator.h"
#include "platform/automation/member_table.h"
#include "platform/automation/text.h"

namespace plexidune::convert {

namespace {

using namespace plexidune::automation;

Variant wrap(Variant value);

class RedirectingEnumerator : public Enumerator {
 public:
  explicit RedirectingEnumerator(std::shared_ptr<Enumerator> target) : target_(std::move(target)) {}
  std::optional<Variant> next() override {
    auto item = target_->next();
    if (item) item = wrap(std::move(*item));
    return item;
  }

 private:
  std::shared_ptr<Enumerator> target_;
};

class RedirectingObject : public Object {
 public:
  explicit RedirectingObject(ObjectRef target) : target_(std::move(target)) {}

  Variant invoke(std::u16string_view member, CallKind kind, Arguments& args) override {
    return tryInvoke(member, kind, args).valueOrThrow();
  }

  CallResult tryInvoke(std::u16string_view member, CallKind kind, Arguments& args) override {
    if (kind != CallKind::Put && word::saveLocation &&
        (equalsIgnoringCase(member, u"SaveAs") || equalsIgnoringCase(member, u"SaveAs2"))) {
      if (Argument* fileName = findArgument(args, 0, u"FileName")) {
        const std::filesystem::path asked = toPath(fileName->value().toString()).lexically_normal();
        const std::filesystem::path given = word::saveLocation(asked);
        if (given != asked) {
          // The caller's own variable keeps the name it asked for.
          Arguments moved = args;
          Argument replacement = Argument::byValue(Variant(fromPath(given)));
          Argument& slot = *findArgument(moved, 0, u"FileName");
          slot = slot.isNamed() ? std::move(replacement).named(slot.name()) : replacement;
          return forward(member, kind, moved);
        }
      }
    }
    return forward(member, kind, args);
  }

  std::u16string className() const override { return target_->className(); }

 private:
  CallResult forward(std::u16string_view member, CallKind kind, Arguments& args) {
    CallResult result = target_->tryInvoke(member, kind, args);
    if (result.failed()) return result;
    return wrap(std::move(result).value());
  }

  ObjectRef target_;
};

Variant wrap(Variant value) {
  if (!value.isObject()) return value;
  ObjectRef object = value.toObject();
  if (!object) return value;
  if (auto enumerator = std::dynamic_pointer_cast<Enumerator>(object))
    return ObjectRef(std::make_shared<RedirectingEnumerator>(std::move(enumerator)));
  return ObjectRef(std::make_shared<RedirectingObject>(std::move(object)));
}

}  // namespace

ObjectRef redirectingSaves(ObjectRef application) {
  if (!application) return application;
  return wrap(Variant(std::move(application))).toObject();
}

}  // namespace plexidune::convert
