#pragma once
// Opens a web page for the publisher's service pages: the browser build opens the address
// in a new tab; the desktop and headless builds have no browser of their own and log it
// (the publisher then notes it on screen).
#include <string>

namespace ss {

class PageOpener {
 public:
  // True when a browser was asked to show the page; false when it was only logged.
  static bool Open(const std::string& url);
  // Whether Open reaches a browser in this build.
  static bool OpensBrowser();
};

}  // namespace ss
