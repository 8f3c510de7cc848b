// Browser: the same program built with emscripten. WebGL 2 on the page's canvas, mouse,
// touch and keyboard through the page's events, saves in an IndexedDB-backed /data that
// is loaded before the first frame and synced after writes, by one tab at a time.
//
// The page (web/index.html) reads the running game through the exported functions below:
// ss_frame_count, ss_scene_name, ss_pointer_*, ss_key_presses, ss_report and ss_probe (see
// platform/app/Probe.h).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "app/RunEnd.h"
#include "app/Shell.h"
#include "app/ShellGraphics.h"
#include "platform/app/Probe.h"
#include "platform/app/RunReport.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/files/Files.h"
#include "platform/input/Input.h"
#include "platform/text/Utf8.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

constexpr const char* kCanvas = "#canvas";

struct WebApp {
  LaunchOptions options;
  std::string scene;
  std::unique_ptr<ShellGraphics> graphics;
  std::unique_ptr<Engine> engine;
  InputModule* input = nullptr;
  bool dataReady = false;
  bool contextLost = false;  // the game waits while the page has no GL context
  bool started = false;
  double lastMs = 0;
  int canvasWidth = 0, canvasHeight = 0;
  long touchId = -1;  // the touch acting as the primary pointer
  std::unique_ptr<RunEnd> end;
};

// Lives for the page: the main loop keeps calling into it after main has returned.
WebApp* gApp = nullptr;

Vector2 CanvasToReference(double x, double y) {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  return SurfaceToReference(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

// Window-level events carry page coordinates; the canvas may sit anywhere in the page.
Vector2 ClientToReference(long clientX, long clientY) {
  double left = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().left; });
  double top = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().top; });
  return CanvasToReference(clientX - left, clientY - top);
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void*) {
  if (e->button != 0 || !gApp->input) return EM_FALSE;
  gApp->input->PushPointerDown(CanvasToReference(e->targetX, e->targetY));
  return EM_TRUE;
}

// Moves and releases are taken from the whole window so a drag that leaves the canvas
// still ends.
EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void*) {
  if (gApp->input) gApp->input->PushPointerMove(ClientToReference(e->clientX, e->clientY));
  return EM_FALSE;
}

EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void*) {
  if (e->button != 0 || !gApp->input) return EM_FALSE;
  gApp->input->PushPointerUp(ClientToReference(e->clientX, e->clientY));
  return EM_FALSE;
}

// The wheel over the canvas, in notches: browsers report pixels (about 100 a notch),
// lines (3 a notch) or, rarely, pages (taken as 8 notches).
EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
  if (!gApp->input) return EM_FALSE;
  const double perNotch = e->deltaMode == DOM_DELTA_PIXEL ? 100.0 : e->deltaMode == DOM_DELTA_LINE ? 3.0 : 0.125;
  gApp->input->PushPointerScroll(
      CanvasToReference(e->mouse.targetX, e->mouse.targetY),
      Vector2(static_cast<float>(e->deltaX / perNotch), static_cast<float>(e->deltaY / perNotch)));
  // Handled: the page itself does not scroll under the game.
  return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  if (!gApp->input) return EM_FALSE;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    Vector2 p = CanvasToReference(t.targetX, t.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && gApp->touchId < 0) {
      gApp->touchId = t.identifier;
      gApp->input->PushPointerDown(p);
    } else if (t.identifier == gApp->touchId) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        gApp->input->PushPointerMove(p);
      } else {  // end or cancel
        gApp->input->PushPointerUp(p);
        gApp->touchId = -1;
      }
    }
  }
  // Handled: no emulated mouse events, no page scroll or zoom under the finger.
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  if (!gApp->input) return EM_FALSE;
  // A key that types one character ("a", "é", "5"; not "Enter" or "Shift") is also text,
  // repeats included, as a held key types on in a text field.
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e->ctrlKey && !e->metaKey) {
    const std::string_view name(e->key);
    std::size_t i = 0;
    const char32_t c = name.empty() ? 0 : DecodeUtf8(name, i);
    if (i == name.size()) gApp->input->PushText(c);
  }
  Key k = KeyFromDomCode(e->code);
  if (k == Key::None) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return EM_TRUE;
  gApp->input->PushKey(k, type == EMSCRIPTEN_EVENT_KEYDOWN);
  // Keep the keys the game uses from scrolling the page; let the browser have the rest.
  return k == Key::Space || k == Key::Up || k == Key::Down || k == Key::Left || k == Key::Right ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
  Log::Warning("web: the browser took the WebGL context away; the game waits for it to come back");
  gApp->contextLost = true;
  gApp->graphics->ContextLost();
  return EM_TRUE;  // handled: lets the browser restore the context later
}

EM_BOOL OnContextRestored(int, const void*, void*) {
  gApp->contextLost = false;
  if (gApp->graphics->ContextRestored()) {
    Log::Info("web: WebGL context restored");
  } else {
    Log::Error("web: the restored WebGL context could not be set up again");
  }
  // A long gap is one capped frame, not a burst of catch-up.
  gApp->lastMs = emscripten_get_now();
  return EM_TRUE;
}

void InstallEventHandlers() {
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, OnContextRestored);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouseDown);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouseMove);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouseUp);
  emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, OnWheel);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
}

// The page sizes the canvas (9:16, device pixels); the renderer follows.
void FollowCanvasSize() {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  if (w <= 0 || h <= 0 || (w == gApp->canvasWidth && h == gApp->canvasHeight)) return;
  gApp->canvasWidth = w;
  gApp->canvasHeight = h;
  gApp->engine->screenWidth = w;
  gApp->engine->screenHeight = h;
  gApp->graphics->Resize(w, h);
}

void Frame() {
  WebApp& app = *gApp;
  // Saves must be loaded from IndexedDB before the game reads any of them.
  if (!app.dataReady || app.contextLost) return;
  double nowMs = emscripten_get_now();
  if (!app.started) {
    app.started = true;
    app.lastMs = nowMs;
    app.engine->LoadSceneNow(app.scene);
    Log::Info("web: running scene " + app.scene);
  }
  FollowCanvasSize();
  double dt = std::clamp((nowMs - app.lastMs) / 1000.0, 0.0, kMaxFrameSeconds);
  app.lastMs = nowMs;
  app.engine->tick(static_cast<float>(dt));
  Files::FlushPersist();
  if (app.end->AfterFrame(*app.engine, *app.graphics)) {
    FinishRun(*app.engine, *app.graphics, app.options);
    Log::Info("web: the run is over (exit status " + std::to_string(app.end->code()) + ")");
    emscripten_cancel_main_loop();
  }
}

}  // namespace

int RunWeb(const LaunchOptions& options, const std::string& scene) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.antialias = EM_TRUE;
  // Screenshots and read-backs of the screen need the frame kept after it is shown.
  attrs.preserveDrawingBuffer = EM_TRUE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    Log::Error("web: this browser gave no WebGL 2 context; the game cannot draw");
    EM_ASM({
      if (Module.onNoWebGL) Module.onNoWebGL();
    });
    return 1;
  }

  gApp = new WebApp();
  gApp->options = options;
  gApp->scene = scene;
  gApp->end = std::make_unique<RunEnd>(options);
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  gApp->canvasWidth = w;
  gApp->canvasHeight = h;
  gApp->graphics = ShellGraphics::CreateForCurrentContext(w, h);
  gApp->engine = std::make_unique<Engine>();
  gApp->engine->screenWidth = w;
  gApp->engine->screenHeight = h;
  if (!PrepareEngine(*gApp->engine, *gApp->graphics, options)) return 1;
  gApp->input = &gApp->engine->module<InputModule>();
  InstallEventHandlers();
  Audio::Open();
  Log::Info("web: canvas " + std::to_string(w) + "x" + std::to_string(h) + " on " + gApp->graphics->description());

  // Saves live in IndexedDB under /data; read them in before the first frame. One tab
  // owns them: IndexedDB persistence copies whole files, so two tabs would each write
  // their own copy back over the other's. The owner holds the browser's Web Lock for as
  // long as its page lives; a tab that cannot have it loads and writes nothing.
  Files::SetDataDir("/data");
  EM_ASM({
    function mount() {
      try {
        FS.mkdir('/data');
      } catch (e) {
      }
      FS.mount(IDBFS, {}, '/data');
      FS.syncfs(
          true, function(err) {
            if (err) console.warn('softserve: could not load saved data from IndexedDB; starting fresh', err);
            Module._ss_web_data_ready();
          });
    }
    if (!navigator.locks || !navigator.locks.request) {
      console.warn('softserve: this browser has no Web Locks, so another tab of the game could overwrite these saves');
      mount();
      return;
    }
    navigator.locks.request(
        'softserve-data', {ifAvailable : true}, function(lock) {
          if (!lock) {
            Module._ss_web_data_in_use();
            return;
          }
          mount();
          return new Promise(function(){});  // never settles: held until the page goes away
        });
  });
  emscripten_set_main_loop(Frame, 0, EM_FALSE);
  return 0;
}

}  // namespace ss

extern "C" {

EMSCRIPTEN_KEEPALIVE void ss_web_data_ready() {
  if (ss::gApp) ss::gApp->dataReady = true;
}

// Another tab holds the saves: this one never starts the game, and tells the player why.
EMSCRIPTEN_KEEPALIVE void ss_web_data_in_use() {
  ss::Log::Error(
      "web: the game is open in another tab or window, which keeps the saves; this one neither loads nor saves "
      "anything (close the other one, then reload this page)");
  EM_ASM({
    if (Module.onDataInUse) Module.onDataInUse();
  });
}

EMSCRIPTEN_KEEPALIVE double ss_frame_count() {
  return ss::gApp && ss::gApp->engine ? static_cast<double>(ss::gApp->engine->frameCount()) : 0.0;
}

EMSCRIPTEN_KEEPALIVE const char* ss_scene_name() {
  return ss::gApp && ss::gApp->started ? ss::gApp->engine->activeSceneName().c_str() : "";
}

// The primary pointer in reference pixels and the number of presses so far.
EMSCRIPTEN_KEEPALIVE double ss_pointer_x() {
  return ss::gApp && ss::gApp->input ? ss::gApp->input->pointer().position.x : 0;
}
EMSCRIPTEN_KEEPALIVE double ss_pointer_y() {
  return ss::gApp && ss::gApp->input ? ss::gApp->input->pointer().position.y : 0;
}
EMSCRIPTEN_KEEPALIVE double ss_pointer_presses() {
  return ss::gApp && ss::gApp->input ? static_cast<double>(ss::gApp->input->pointerPresses()) : 0;
}
EMSCRIPTEN_KEEPALIVE double ss_key_presses() {
  return ss::gApp && ss::gApp->input ? static_cast<double>(ss::gApp->input->keyPresses()) : 0;
}

// The run report as JSON text, as --report would write it now (scenes' sections included).
EMSCRIPTEN_KEEPALIVE const char* ss_report() {
  static std::string text;
  text = ss::RunReport::Build().dump();
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ss_probe(const char* name) { return ss::Probe::Get(name ? name : "").c_str(); }

}  // extern "C"
#endif
