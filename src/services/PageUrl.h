#pragma once
// Addresses of the publisher's pages: a host from the settings, a path and a query whose
// key and value are percent-encoded, so no value can add a parameter, a fragment or a path.
#include <string>
#include <string_view>

namespace ss::page {

// Percent-encoding of every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~), in
// upper-case hexadecimal; UTF-8 text is encoded byte by byte.
std::string Encode(std::string_view text);

// "https://host" or "http://host:port": a scheme and an authority of letters, digits, dots
// and hyphens, with no user, path, query or fragment.
bool IsHost(std::string_view host);
// "/" followed by letters, digits and - . _ ~ / (no "..", no query, no fragment).
bool IsPath(std::string_view path);

// host + path, then "?" + key=value when a key is given; "" when the host or the path is
// not one (the caller logs it).
std::string Url(std::string_view host, std::string_view path, std::string_view queryKey = {},
                std::string_view queryValue = {});

// The app's page in the platform store: path /store/apps/details, query id.
inline constexpr const char* kStorePath = "/store/apps/details";
std::string StorePage(std::string_view storeHost, std::string_view packageId);

}  // namespace ss::page
