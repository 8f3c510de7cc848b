/*
 * Turns an exception caught around a callback into one error line that says which callback threw
 * and whose it was. The overloads find the source's type and object name in their own way, then
 * share Report for the ending, as in: Update of Door on "Gate" threw: bad index.
 */
#include "platform/core/CallbackGuard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace ss {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, so the pointer must release it with std::free, not
  // delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // The search resumes where the text was erased, so nested names are stripped too:
  // ss::Box<ss::Item> becomes Box<Item>.
  for (std::string_view scope : {std::string_view("ss::"), std::string_view("(anonymous namespace)::")})
    for (auto at = name.find(scope); at != std::string::npos; at = name.find(scope, at)) name.erase(at, scope.size());
  return name;
}

namespace {

// An exception_ptr can't be read directly, so it is rethrown here to reach its message. It must
// not be null.
std::string What(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "a value that is not a std::exception";
  }
}

void Report(std::string line, const std::exception_ptr& error) {
  line += " threw: ";
  line += What(error);
  Log::Error(line);
}

}  // namespace

void ReportCallbackError(std::string_view callback, const Object* source, const std::exception_ptr& error) {
  std::string line(callback);
  const GameObject* object = dynamic_cast<const GameObject*>(source);
  // A component is reported by its own type plus its owner's name; a GameObject gets just its
  // name.
  if (auto* component = dynamic_cast<const Component*>(source)) {
    line += " of " + TypeName(typeid(*component));
    object = component->gameObject();
  } else if (source && !object) {
    line += " of " + TypeName(typeid(*source));
  }
  if (object) line += " on \"" + object->name() + "\"";
  Report(std::move(line), error);
}

void ReportCallbackError(std::string_view callback, ObjectId source, const std::exception_ptr& error) {
  // Index 0 means no source, and the line then names the callback alone.
  ReportCallbackError(callback, source.index ? ObjectRegistry::Resolve(source) : nullptr, error);
}

void ReportCallbackError(std::string_view callback, const EngineModule& source, const std::exception_ptr& error) {
  Report(std::string(callback) + " of the module " + TypeName(typeid(source)), error);
}

}  // namespace ss
