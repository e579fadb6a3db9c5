#include "toolkit/files/built_in_files.h"

// cmake/artwork.cmake has the assembler include the font's bytes between these two labels.
extern "C" const uint8_t kBuiltInFontStart[];
extern "C" const uint8_t kBuiltInFontEnd[];

namespace qx {

ByteView FindBuiltInFile(std::string_view name) {
  return name == kBuiltInFontName ? ByteView(kBuiltInFontStart, kBuiltInFontEnd) : ByteView();
}

}  // namespace qx
