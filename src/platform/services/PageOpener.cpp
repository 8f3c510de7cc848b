#include "platform/services/PageOpener.h"

#include "platform/log/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// noopener: the page gets no handle back on the game's tab.
EM_JS(void, ss_open_page, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
#endif

namespace ss {

bool PageOpener::OpensBrowser() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

bool PageOpener::Open(const std::string& url) {
#ifdef __EMSCRIPTEN__
  Log::Info("page: " + url);
  ss_open_page(url.c_str());
  return true;
#else
  Log::Info("page: " + url);
  return false;
#endif
}

}  // namespace ss
