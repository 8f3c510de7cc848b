// The one translation unit that holds the stb implementations (header-only libraries
// from Debian's libstb-dev include folder).
#include <cstring>
#include <new>

#include "platform/render/PngCheck.h"

namespace {
// The image decoder's buffers come from operator new like the rest of the program's heap,
// so what a picture makes the decoder ask for is visible to the heap tools and to the
// tests' allocation ceiling. stb passes the old size to realloc, so no header is needed.
void* StbAllocate(std::size_t size) { return ::operator new(size ? size : 1, std::nothrow); }
void StbFree(void* p) { ::operator delete(p); }
void* StbReallocate(void* p, std::size_t oldSize, std::size_t newSize) {
  void* q = StbAllocate(newSize);
  if (!q) return nullptr;  // like realloc: the old block stays with the caller
  if (p) std::memcpy(q, p, oldSize < newSize ? oldSize : newSize);
  StbFree(p);
  return q;
}
}  // namespace

#define STBI_MALLOC(size) StbAllocate(size)
#define STBI_FREE(p) StbFree(p)
#define STBI_REALLOC_SIZED(p, oldSize, newSize) StbReallocate(p, oldSize, newSize)

// PngCheck refuses larger pictures before decoding; the decoder holds the same line.
#define STBI_MAX_DIMENSIONS (ss::PngCheck::kMaxSide)

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop
