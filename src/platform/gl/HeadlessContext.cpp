/*
 * Opens a GL ES 3 context without a surface through EGL, or in the browser build offers stubs that
 * report failure. Create goes from display to config to context and makes the result current,
 * turning a failure at any step into null plus a message. Display and config are kept in the
 * object, so Recreate repeats only the context creation and the make-current step.
 */
#include "platform/gl/HeadlessContext.h"

#include <cstdio>
#include <string_view>

#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif

namespace ss {

#ifdef __EMSCRIPTEN__

std::unique_ptr<HeadlessContext> HeadlessContext::Create(std::string* whyNot) {
  if (whyNot) *whyNot = "the browser has no headless GL context";
  return nullptr;
}
HeadlessContext::~HeadlessContext() = default;
bool HeadlessContext::MakeCurrent() { return false; }
bool HeadlessContext::Recreate() { return false; }
bool HeadlessContext::CreateContext() { return false; }

#else

namespace {
// eglGetError reports the latest EGL call on this thread and resets the code, so this must run
// before any other EGL call follows the failed one.
std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}
}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::Create(std::string* whyNot) {
  auto fail = [&](std::string why) -> std::unique_ptr<HeadlessContext> {
    if (whyNot) *whyNot = std::move(why);
    return nullptr;
  };
  // Querying without a display returns the client extensions, which tell whether the surfaceless
  // platform can be requested at all. The result is null where EGL does not support such a query.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!clientExtensions || std::string_view(clientExtensions).find("EGL_MESA_platform_surfaceless") == std::string_view::npos)
    return fail("EGL has no surfaceless platform (install libegl-mesa0 and libgl1-mesa-dri)");
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return fail("eglGetPlatformDisplayEXT is missing");
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return fail(EglError("eglGetPlatformDisplayEXT(surfaceless)"));
  if (!eglInitialize(display, nullptr, nullptr)) return fail(EglError("eglInitialize"));
  // eglCreateContext makes a context for the API bound on the calling thread, so this has to
  // precede CreateContext.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(EglError("eglBindAPI(GL ES)"));
  // Mesa offers ES 3 contexts on ES2-bit configs; an ES3-bit-only request finds none
  // that can create a context.
  const EGLint attributes[] = {EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                               EGL_RED_SIZE,        8,               EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, hence the separate check of the count.
  if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
    return fail(EglError("eglChooseConfig(ES2 bit, pbuffer)"));
  // The constructor is private, so make_unique cannot call it. On the failures below, the message
  // is built before ctx is destroyed, so the destructor's own EGL calls cannot replace the error
  // code.
  std::unique_ptr<HeadlessContext> ctx(new HeadlessContext());
  ctx->display_ = display;
  ctx->config_ = config;
  if (!ctx->CreateContext()) return fail(EglError("eglCreateContext(ES 3)"));
  if (!ctx->MakeCurrent()) return fail(EglError("eglMakeCurrent(no surface)"));
  return ctx;
}

bool HeadlessContext::CreateContext() {
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  context_ = eglCreateContext(display_, static_cast<EGLConfig>(config_), EGL_NO_CONTEXT, attributes);
  return context_ != EGL_NO_CONTEXT;
}

HeadlessContext::~HeadlessContext() {
  if (!display_) return;
  // A context that is still current is only marked for deletion, so it is released first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  // The display stays initialised: Mesa shares it process-wide and tests open several
  // contexts one after another.
}

bool HeadlessContext::MakeCurrent() {
  // With no surface there is no usable framebuffer 0; drawing has to go to a framebuffer object.
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_)) == EGL_TRUE;
}

// The new context shares nothing with the old one, so GL names made earlier mean nothing in it and
// their owner must create the objects again.
bool HeadlessContext::Recreate() {
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  context_ = nullptr;
  return CreateContext() && MakeCurrent();
}

#endif

}  // namespace ss
