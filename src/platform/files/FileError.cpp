/*
 * Turns an error code into one line of text: Message puts the action and the path in front of
 * Describe, which joins the system's reason with the hint that Hint picks by switch.
 */
#include "platform/files/FileError.h"

#include <cerrno>
#include <cstring>

namespace ss {

// The views point at string literals, so they stay valid after the return. A code with no case
// gives an empty view, and Describe then leaves the brackets out.
std::string_view FileError::Hint(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EACCES:
    case EPERM:
      return "no permission: check who owns the folder and its permissions";
    case EROFS:
      return "the disk is mounted read-only";
    case EISDIR:
      return "a folder is in the way";
    case ENOTDIR:
      return "part of the path is a file, not a folder";
    case ENAMETOOLONG:
      return "the name is too long";
    case EMFILE:
    case ENFILE:
      return "too many files are open";
    case EIO:
      return "the disk reported a hardware error";
    case ELOOP:
      return "the path goes round in symbolic links";
    case kNotRegular:
      return "a device, pipe or socket is in the way";
    default:
      return {};
  }
}

std::string FileError::Describe(int error) {
  // kNotRegular is no errno, so strerror is not asked about it.
  std::string reason = error == kNotRegular ? "Not a regular file" : std::strerror(error);
  std::string_view hint = Hint(error);
  if (!hint.empty()) reason += " (" + std::string(hint) + ")";
  return reason;
}

std::string FileError::Message(std::string_view action, std::string_view path, int error) {
  return std::string(action) + " " + std::string(path) + ": " + Describe(error);
}

}  // namespace ss
