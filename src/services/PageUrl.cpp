/*
 * Builds page addresses from checked and encoded pieces. Url copies the host and path unchanged
 * once IsHost and IsPath accept them, and passes the query key and value through Encode; StorePage
 * takes the same route with a fixed path. An empty string means the host or path was refused.
 */
#include "services/PageUrl.h"

namespace ss::page {
namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

bool HostChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

std::string Encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so a byte of 0x80 or more cannot shift to a negative index into kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      // High four bits first, then the low four: '/' is 0x2F and becomes %2F.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool IsHost(std::string_view host) {
  std::string_view rest;
  if (host.starts_with("https://")) {
    rest = host.substr(8);
  } else if (host.starts_with("http://")) {
    rest = host.substr(7);
  } else {
    return false;
  }
  const std::size_t colon = rest.find(':');
  // With no colon, the count is npos and the name is all of rest.
  const std::string_view name = rest.substr(0, colon);
  if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-' || name.back() == '.')
    return false;
  for (char c : name)
    if (!HostChar(c)) return false;
  if (name.find("..") != std::string_view::npos) return false;
  if (colon == std::string_view::npos) return true;
  const std::string_view port = rest.substr(colon + 1);
  // Five digits keep value at 99999 or less, so it cannot overflow before the range check.
  if (port.empty() || port.size() > 5) return false;
  unsigned value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 65535;
}

bool IsPath(std::string_view path) {
  if (path.empty() || path.front() != '/' || path.size() > 256) return false;
  // '%' is not accepted either, so an already encoded path is refused.
  for (char c : path)
    if (!(Unreserved(static_cast<unsigned char>(c)) || c == '/')) return false;
  return path.find("..") == std::string_view::npos && path.find("//") == std::string_view::npos;
}

std::string Url(std::string_view host, std::string_view path, std::string_view queryKey, std::string_view queryValue) {
  if (!IsHost(host) || !IsPath(path)) return {};
  std::string url(host);
  url += path;
  // An empty key drops the value too.
  if (!queryKey.empty()) {
    url += '?';
    url += Encode(queryKey);
    url += '=';
    url += Encode(queryValue);
  }
  return url;
}

std::string StorePage(std::string_view storeHost, std::string_view packageId) {
  return Url(storeHost, kStorePath, "id", packageId);
}

}  // namespace ss::page
