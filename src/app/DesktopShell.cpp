// Desktop: a GLFW window with an OpenGL ES 3 context made through EGL (the same API as
// WebGL 2, and it works on X11 and Wayland alike), vsync, mouse and keyboard.
#ifndef __EMSCRIPTEN__
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/RunEnd.h"
#include "app/Shell.h"
#include "app/ShellGraphics.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/files/Files.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

constexpr int kWindowWidth = 540;  // half the reference size: fits a laptop screen upright
constexpr int kWindowHeight = 960;

int NoDisplay(const char* why) {
  std::fprintf(stderr,
               "softserve: cannot open a window (%s). Run `make web` to play in the browser, or `make demo` for a "
               "headless run that writes a picture and a report.\n",
               why);
  return kExitNoDisplay;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

Key KeyFromGlfw(int key) {
  if (key == GLFW_KEY_SPACE || (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) || (key >= GLFW_KEY_A && key <= GLFW_KEY_Z))
    return static_cast<Key>(key);  // GLFW's printable codes are their ASCII upper case
  if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) return static_cast<Key>('0' + (key - GLFW_KEY_KP_0));
  switch (key) {
    case GLFW_KEY_ESCAPE:
      return Key::Escape;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
      return Key::Enter;
    case GLFW_KEY_TAB:
      return Key::Tab;
    case GLFW_KEY_BACKSPACE:
      return Key::Backspace;
    case GLFW_KEY_LEFT:
      return Key::Left;
    case GLFW_KEY_RIGHT:
      return Key::Right;
    case GLFW_KEY_UP:
      return Key::Up;
    case GLFW_KEY_DOWN:
      return Key::Down;
    default:
      return Key::None;
  }
}

// What the callbacks need; GLFW hands it back through the window's user pointer.
struct Window {
  GLFWwindow* handle = nullptr;
  InputModule* input = nullptr;
  Engine* engine = nullptr;
  ShellGraphics* graphics = nullptr;

  Vector2 Reference(double x, double y) const {
    int w = 0, h = 0;
    glfwGetWindowSize(handle, &w, &h);
    return SurfaceToReference(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                              static_cast<float>(h));
  }
};

Window& Of(GLFWwindow* w) { return *static_cast<Window*>(glfwGetWindowUserPointer(w)); }

void OnCursor(GLFWwindow* w, double x, double y) { Of(w).input->PushPointerMove(Of(w).Reference(x, y)); }

void OnMouseButton(GLFWwindow* w, int button, int action, int /*mods*/) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0, y = 0;
  glfwGetCursorPos(w, &x, &y);
  Vector2 p = Of(w).Reference(x, y);
  if (action == GLFW_PRESS) {
    Of(w).input->PushPointerDown(p);
  } else if (action == GLFW_RELEASE) {
    Of(w).input->PushPointerUp(p);
  }
}

// GLFW's offsets are notches with y > 0 rolled away from the player; ours is the
// other way round (the page goes down).
void OnScroll(GLFWwindow* w, double dx, double dy) {
  double x = 0, y = 0;
  glfwGetCursorPos(w, &x, &y);
  Of(w).input->PushPointerScroll(Of(w).Reference(x, y), Vector2(static_cast<float>(dx), static_cast<float>(-dy)));
}

void OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
  if (action == GLFW_REPEAT) return;  // a held key is already held
  Key k = KeyFromGlfw(key);
  if (k != Key::None) Of(w).input->PushKey(k, action == GLFW_PRESS);
}

// Characters as the keyboard layout and input method made them: what a text field types.
void OnChar(GLFWwindow* w, unsigned int codepoint) { Of(w).input->PushText(static_cast<char32_t>(codepoint)); }

void OnFramebufferSize(GLFWwindow* w, int width, int height) {
  if (width <= 0 || height <= 0) return;  // minimised
  Of(w).engine->screenWidth = width;
  Of(w).engine->screenHeight = height;
  Of(w).graphics->Resize(width, height);
}

// Vsync paces the loop on a real display; where it is not honoured (a virtual display,
// a driver setting) the loop would spin as fast as it can. Waits out the rest of the
// frame the game asks for (targetFrameRate), or of a 1/120 s frame by default.
void PaceFrame(const Engine& engine, double frameStart) {
  const double period = 1.0 / (engine.targetFrameRate > 0 ? engine.targetFrameRate : 120);
  const double left = frameStart + period - glfwGetTime();
  if (left > 0.0005) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

void OnGlfwError(int code, const char* text) {
  Log::Warning("window: GLFW error " + std::to_string(code) + ": " + text);
}

}  // namespace

int RunDesktop(const LaunchOptions& options, const std::string& scene) {
  if (!HasDisplay()) return NoDisplay("DISPLAY and WAYLAND_DISPLAY are not set");
  // GLFW's own complaint about an unreachable display would make the answer two lines;
  // its error callback is installed once there is a display to talk about.
  glfwSetErrorCallback(nullptr);
  if (!glfwInit()) return NoDisplay("the display could not be reached");
  glfwSetErrorCallback(OnGlfwError);
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  GLFWwindow* handle = glfwCreateWindow(kWindowWidth, kWindowHeight, "softserve", nullptr, nullptr);
  if (!handle) {
    glfwTerminate();
    return NoDisplay("no OpenGL ES 3 context on this display");
  }
  // The game is laid out upright at 9:16; keeping the window at that shape keeps the UI
  // filling it.
  glfwSetWindowAspectRatio(handle, 9, 16);
  glfwMakeContextCurrent(handle);
  glfwSwapInterval(1);

  Audio::Open();
  int code = 0;
  {
    int fbWidth = 0, fbHeight = 0;
    glfwGetFramebufferSize(handle, &fbWidth, &fbHeight);
    auto graphics = ShellGraphics::CreateForCurrentContext(fbWidth, fbHeight);
    Engine engine;
    engine.screenWidth = fbWidth;
    engine.screenHeight = fbHeight;
    Window window{handle, nullptr, &engine, graphics.get()};
    if (PrepareEngine(engine, *graphics, options)) {
      window.input = &engine.module<InputModule>();
      glfwSetWindowUserPointer(handle, &window);
      glfwSetCursorPosCallback(handle, OnCursor);
      glfwSetMouseButtonCallback(handle, OnMouseButton);
      glfwSetScrollCallback(handle, OnScroll);
      glfwSetKeyCallback(handle, OnKey);
      glfwSetCharCallback(handle, OnChar);
      glfwSetFramebufferSizeCallback(handle, OnFramebufferSize);
      Log::Info("window: " + std::to_string(fbWidth) + "x" + std::to_string(fbHeight) + " on " +
                graphics->description());

      RunEnd end(options);
      engine.LoadSceneNow(scene);
      double last = glfwGetTime();
      bool over = false;
      while (!glfwWindowShouldClose(handle) && !over) {
        glfwPollEvents();
        double now = glfwGetTime();
        double dt = std::clamp(now - last, 0.0, kMaxFrameSeconds);
        last = now;
        engine.tick(static_cast<float>(dt));
        // Pictures read the back buffer, so they have to happen before the swap.
        over = end.AfterFrame(engine, *graphics);
        if (over) {
          code = end.code();
          if (!FinishRun(engine, *graphics, options)) code = 1;
        }
        glfwSwapBuffers(handle);
        Files::FlushPersist();
        PaceFrame(engine, now);
      }
      if (!over) {
        end.Stopped(engine);
        code = end.code();
        if (!FinishRun(engine, *graphics, options)) code = 1;
      }
    } else {
      code = 1;
    }
    glfwSetWindowUserPointer(handle, nullptr);
  }
  Audio::Close();
  glfwDestroyWindow(handle);
  glfwTerminate();
  return code;
}

}  // namespace ss
#endif
