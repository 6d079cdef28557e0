// Tracing objects and enumerators.
#include "platform/automation/tracing.h"

#include "platform/automation/automation_error.h"
#include "platform/automation/enumerator.h"
#include "platform/automation/terminal_text.h"
#include "platform/automation/text.h"

namespace plexidune::automation {
namespace {

std::string quoted(const std::u16string& text) {
  std::string out = "\"";
  for (char c : utf8(text)) {
    switch (c) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\v':
        out += "\\v";
        break;
      case '\t':
        out += "\\t";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  // A deck's text may hold any other control character too: none reaches the terminal raw.
  return escapedForTerminal(out + "\"", false);
}

std::string describeArguments(const Arguments& args) {
  std::string out;
  for (const auto& a : args) {
    if (!out.empty()) out += ", ";
    if (a.isNamed()) out += utf8(a.name()) + ":=";
    if (a.isByRef()) out += "ByRef ";
    out += describe(a.value());
  }
  return out;
}

std::string failure(const AutomationError& e) {
  return " !! error " + std::to_string(e.number()) + ": " + utf8(e.description());
}

Variant wrap(const Variant& value, std::u16string label, const TraceSink& sink);

class TracingEnumerator : public Enumerator {
 public:
  TracingEnumerator(std::shared_ptr<Enumerator> target, std::u16string label, TraceSink sink)
      : target_(std::move(target)), label_(std::move(label)), sink_(std::move(sink)) {}

  std::optional<Variant> next() override {
    const std::string line = "next " + utf8(label_);
    try {
      auto item = target_->next();
      if (!item) {
        sink_(line + " -> end");
        return item;
      }
      ++count_;
      Variant wrapped = wrap(*item, label_ + u"[" + utf16(std::to_string(count_)) + u"]", sink_);
      sink_(line + " -> " + describe(wrapped));
      return wrapped;
    } catch (const AutomationError& e) {
      sink_(line + failure(e));
      throw;
    }
  }

 private:
  std::shared_ptr<Enumerator> target_;
  std::u16string label_;
  TraceSink sink_;
  int count_ = 0;
};

class TracingObject : public Object {
 public:
  TracingObject(ObjectRef target, std::u16string label, TraceSink sink)
      : target_(std::move(target)), label_(std::move(label)), sink_(std::move(sink)) {}

  Variant invoke(std::u16string_view member, CallKind kind, Arguments& args) override {
    return tryInvoke(member, kind, args).valueOrThrow();
  }

  CallResult tryInvoke(std::u16string_view member, CallKind kind, Arguments& args) override {
    std::u16string path = label_ + u"." + (member.empty() ? u"[default]" : std::u16string(member));
    std::string line;
    switch (kind) {
      case CallKind::Get:
        line = "get " + utf8(path);
        break;
      case CallKind::Method:
        line = "call " + utf8(path);
        break;
      case CallKind::Put:
        line = "put " + utf8(path);
        break;
    }
    if (kind == CallKind::Put) {
      Arguments index(args.begin(), args.end() - (args.empty() ? 0 : 1));
      if (!index.empty()) line += "(" + describeArguments(index) + ")";
      if (!args.empty()) line += " = " + describe(args.back().value());
    } else if (!args.empty() || kind == CallKind::Method) {
      line += "(" + describeArguments(args) + ")";
      if (!args.empty()) path += u"(" + utf16(describeArguments(args)) + u")";
    }
    // The target answers in whichever form it has; a failure is recorded either way.
    CallResult result = target_->tryInvoke(member, kind, args);
    if (result.failed()) {
      sink_(line + failure(result.failure()));
      return result;
    }
    Variant wrapped = wrap(result.value(), path, sink_);
    sink_(kind == CallKind::Put ? line : line + " -> " + describe(wrapped));
    return wrapped;
  }

  std::u16string className() const override { return target_->className(); }

 private:
  ObjectRef target_;
  std::u16string label_;
  TraceSink sink_;
};

Variant wrap(const Variant& value, std::u16string label, const TraceSink& sink) {
  if (!value.isObject()) return value;
  ObjectRef object = value.toObject();
  if (!object) return value;
  if (auto enumerator = std::dynamic_pointer_cast<Enumerator>(object))
    return ObjectRef(std::make_shared<TracingEnumerator>(enumerator, std::move(label), sink));
  return ObjectRef(std::make_shared<TracingObject>(object, std::move(label), sink));
}

}  // namespace

std::string describe(const Variant& value) {
  switch (value.type()) {
    case Variant::Type::Empty:
      return "Empty";
    case Variant::Type::Null:
      return "Null";
    case Variant::Type::Boolean:
    case Variant::Type::Int16:
    case Variant::Type::Int32:
      return utf8(value.toString());
    case Variant::Type::String:
      return quoted(value.toString());
    case Variant::Type::Object: {
      ObjectRef object = value.toObject();
      return object ? "<" + utf8(object->className()) + ">" : "Nothing";
    }
  }
  return "?";
}

ObjectRef traced(ObjectRef target, std::u16string label, TraceSink sink) {
  if (!target) return target;
  return wrap(Variant(std::move(target)), std::move(label), sink).toObject();
}

}  // namespace plexidune::automation
