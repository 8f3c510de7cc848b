#pragma once
// Why a file operation failed, in words a player can act on: the system's reason and a
// hint picked from the error code itself (a full disk, missing permission, a folder where
// a file belongs, ...), never guessed from which call failed.
#include <string>
#include <string_view>

namespace ss {

class FileError {
 public:
  // Not an errno: the path names a device, pipe or socket where a file belongs.
  static constexpr int kNotRegular = -1;

  // The reason with its hint: "No space left on device (the disk is full)".
  static std::string Describe(int error);
  // The hint alone ("the disk is full"); empty when the reason speaks for itself.
  static std::string_view Hint(int error);
  // "<action> <path>: <reason> (<hint>)", e.g. "cannot write /d/keys.json: Is a directory
  // (a folder is in the way)".
  static std::string Message(std::string_view action, std::string_view path, int error);
};

}  // namespace ss
