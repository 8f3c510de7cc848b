#pragma once
// Named text values a run shows to whatever drives it from outside: the browser test
// reads them through the page (window.softserve.probe(name)), headless runs write them
// into the --report JSON under "probes". Scenes set them when something worth checking
// changes (for example the development UI scene sets "ui-demo.label" to its label text).
#include <map>
#include <string>

namespace ss {

class Probe {
 public:
  static void Set(const std::string& name, std::string value);
  // Empty when never set.
  static const std::string& Get(const std::string& name);
  static bool Has(const std::string& name);
  static const std::map<std::string, std::string>& All();
  static void Clear();
};

}  // namespace ss
