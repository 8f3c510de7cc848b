#pragma once
// A GL ES 3 context without any window or display server: EGL's surfaceless platform on
// Mesa (llvmpipe when there is no GPU). Nothing is presented; the renderer draws into
// render targets and reads them back.
#include <memory>
#include <string>

namespace ss {

class HeadlessContext {
 public:
  // Null when the machine has no usable EGL; `whyNot` then says what failed.
  static std::unique_ptr<HeadlessContext> Create(std::string* whyNot = nullptr);
  ~HeadlessContext();
  HeadlessContext(const HeadlessContext&) = delete;
  HeadlessContext& operator=(const HeadlessContext&) = delete;

  bool MakeCurrent();
  // Destroys the GL context and makes a fresh one: what a lost context looks like to
  // the renderer (tests of recovery use it).
  bool Recreate();

 private:
  HeadlessContext() = default;
  bool CreateContext();
  // EGL handles as void* keep EGL headers out of this one (unused in the browser build).
  [[maybe_unused]] void* display_ = nullptr;
  [[maybe_unused]] void* config_ = nullptr;
  [[maybe_unused]] void* context_ = nullptr;
};

}  // namespace ss
