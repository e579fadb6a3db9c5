// One font file, opened with FreeType, and the glyphs that were rendered from it.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "runtime/pool.h"
#include "toolkit/base/geometry.h"
#include "toolkit/base/ref.h"

struct FT_FaceRec_;

namespace qx {

// 16.16 fixed point.
using Fixed = int64_t;
inline constexpr Fixed kFixedOne = 1 << 16;

struct Glyph {
  Fixed advance = 0;
  // How far hinting moved the two side bearings, in 1/64 pixel.
  int leftDelta = 0;
  int rightDelta = 0;
  Rect bounds;      // Of the coverage, from the pen's position on the baseline.
  Buffer coverage;  // One byte a pixel; empty when the glyph draws nothing.
};

class CTypeface final : public CRefCounted {
 public:
  static constexpr int kMaxSize = 512;

  // Null unless the bytes are a scalable font with a family name. The first form borrows them.
  static Ref<CTypeface> Open(ByteView fontFile);
  static Ref<CTypeface> Open(Buffer fontFile);

  // What the font says of itself.
  std::string_view FamilyName() const;
  bool IsBold() const;
  bool IsItalic() const;
  bool IsFixedWidth() const;

  int Ascent(int size) const;
  int Descent(int size) const;

  // The glyph is good until the cache is purged. Null when the font lacks the character.
  const Glyph* FindGlyph(char32_t character, int size);
  const Glyph& MissingGlyph(int size);
  void PurgeGlyphs();

 private:
  struct CacheEntry {
    char32_t character;
    int size;
    bool present;
    Glyph glyph;
    std::unique_ptr<CacheEntry> next;
  };

  static constexpr size_t kBucketCount = 1024;

  explicit CTypeface(FT_FaceRec_* face) : face_(face) {}
  ~CTypeface() override;

  // The glyph, from the cache or rendered into it.
  CacheEntry& Lookup(char32_t character, int size);
  CacheEntry* Find(char32_t character, int size);
  CacheEntry& Insert(char32_t character, int size);
  std::unique_ptr<CacheEntry>& BucketOf(char32_t character, int size);
  Glyph RenderGlyph(unsigned index, int size);
  int Scaled(int fontUnits, int size) const;

  Buffer ownedFile_;
  FT_FaceRec_* face_;
  int currentSize_ = 0;
  std::array<std::unique_ptr<CacheEntry>, kBucketCount> buckets_;
};

}  // namespace qx
