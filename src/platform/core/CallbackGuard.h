#pragma once
// Calls into game code (component callbacks, timers, routine conditions, trigger contacts,
// tween and sequence callbacks, scene builders, module hooks) go through Guarded: an
// exception escaping one is logged as an error naming the callback, the component's type
// and its object's name, and the caller goes on with the next call. One faulty script
// never leaves the frame half run; what happens to the thing that threw is the caller's
// rule (docs/engine.md).
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "platform/core/Object.h"

namespace ss {

class EngineModule;

// A type's demangled name without the engine's own namespaces ("CreamDispenser").
std::string TypeName(const std::type_info& type);

// The log line for an exception that escaped `callback`; the source is the component or
// object it belongs to (or none), a tween's target by id, or an engine module.
void ReportCallbackError(std::string_view callback, const Object* source, const std::exception_ptr& error);
void ReportCallbackError(std::string_view callback, ObjectId source, const std::exception_ptr& error);
void ReportCallbackError(std::string_view callback, const EngineModule& source, const std::exception_ptr& error);

// Runs f(); false when it threw (the error is logged). No cost while nothing throws.
template <class Source, class F>
bool Guarded(std::string_view callback, const Source& source, F&& f) {
  try {
    std::forward<F>(f)();
    return true;
  } catch (...) {
    ReportCallbackError(callback, source, std::current_exception());
    return false;
  }
}

}  // namespace ss
