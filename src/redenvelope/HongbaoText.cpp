/*
 * Both forms round to hundredths before printing; the shorter one then strips the text.
 */
#include "redenvelope/HongbaoText.h"

#include <cmath>
#include <cstdio>

namespace ss::HongbaoStarter {

std::string YuanTwoDecimals(double yuan) {
  char buf[64];
  // Adding 0.0 turns a negative zero into plain zero: -0.001 prints "0.00".
  std::snprintf(buf, sizeof buf, "%.2f", std::round(yuan * 100.0) / 100.0 + 0.0);
  return std::string(buf) + "元";
}

std::string UpToTwoDecimals(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", std::round(value * 100.0) / 100.0 + 0.0);
  std::string text = buf;
  while (!text.empty() && text.back() == '0') text.pop_back();
  // "30.00" has become "30." here.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace ss::HongbaoStarter
