#pragma once
// Structure check of a PNG file before it reaches the decoder. The decoder believes the
// sizes a file declares: it grows its buffer to a chunk's stated length before reading it
// and sizes its output from the header. So the chunks are walked first, each length held
// against the bytes that are really there, each checksum verified, and the header's picture
// held against the limit and against what the image data could expand to.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ss {

class PngCheck {
 public:
  // Widest and tallest picture the game reads (8192 × 8192 RGBA is 256 MB decoded).
  static constexpr std::uint32_t kMaxSide = 8192;

  // Empty when the bytes are a whole PNG the decoder may be given (header first, every
  // chunk inside the bytes with a matching checksum, no empty image data chunk, an end
  // chunk), else the reason, naming the chunk and its byte offset.
  static std::string Check(const std::uint8_t* data, std::size_t size);
};

}  // namespace ss
