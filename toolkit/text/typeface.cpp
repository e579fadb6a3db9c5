#include "toolkit/text/typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace qx {
namespace {

// Stands for the font's own missing-glyph box in the cache.
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The auto-hinter surveys a whole font before its first glyph, and does little for the dense
// scripts that make a font this large.
constexpr long kMaxHintedGlyphCount = 2000;

constexpr int kMaxGlyphSide = 4 * CTypeface::kMaxSize;

FT_Library Library() {
  static FT_Library library = nullptr;
  if (!library) FT_Init_FreeType(&library);
  return library;
}

// Blending without gamma makes light text on a dark ground look thin; this gives some weight back.
constexpr uint8_t Embolden(unsigned coverage) {
  return coverage + coverage * (255 - coverage) / 512;
}

Buffer CopyCoverage(const FT_Bitmap& bitmap) {
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return {};
  Buffer coverage = Buffer::Allocate(size_t{bitmap.width} * bitmap.rows);
  for (unsigned y = 0; coverage && y < bitmap.rows; ++y) {
    const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    std::transform(row, row + bitmap.width, coverage.data() + y * bitmap.width, Embolden);
  }
  return coverage;
}

}  // namespace

Ref<CTypeface> CTypeface::Open(ByteView fontFile) {
  FT_Face face = nullptr;
  if (fontFile.empty() ||
      FT_New_Memory_Face(Library(), fontFile.data(), fontFile.size(), 0, &face) != FT_Err_Ok) {
    return nullptr;
  }
  const Ref typeface = new CTypeface(face);
  return face->family_name && FT_IS_SCALABLE(face) && face->units_per_EM != 0 ? typeface : nullptr;
}

Ref<CTypeface> CTypeface::Open(Buffer fontFile) {
  Ref<CTypeface> typeface = Open(ByteView(fontFile));
  if (typeface) typeface->ownedFile_ = std::move(fontFile);
  return typeface;
}

CTypeface::~CTypeface() {
  FT_Done_Face(face_);
}

std::string_view CTypeface::FamilyName() const {
  return face_->family_name;
}

bool CTypeface::IsBold() const {
  return (face_->style_flags & FT_STYLE_FLAG_BOLD) != 0;
}

bool CTypeface::IsItalic() const {
  return (face_->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

bool CTypeface::IsFixedWidth() const {
  return FT_IS_FIXED_WIDTH(face_);
}

int CTypeface::Scaled(int fontUnits, int size) const {
  return (std::max(fontUnits, 0) * size + face_->units_per_EM / 2) / face_->units_per_EM;
}

int CTypeface::Ascent(int size) const {
  return Scaled(face_->ascender, size);
}

int CTypeface::Descent(int size) const {
  return Scaled(-face_->descender, size);
}

const Glyph* CTypeface::FindGlyph(char32_t character, int size) {
  const CacheEntry& entry = Lookup(character, size);
  return entry.present ? &entry.glyph : nullptr;
}

const Glyph& CTypeface::MissingGlyph(int size) {
  return Lookup(kNoCharacter, size).glyph;
}

void CTypeface::PurgeGlyphs() {
  for (auto& bucket : buckets_) bucket.reset();
}

CTypeface::CacheEntry* CTypeface::Find(char32_t character, int size) {
  for (CacheEntry* entry = BucketOf(character, size).get(); entry; entry = entry->next.get()) {
    if (entry->character == character && entry->size == size) return entry;
  }
  return nullptr;
}

CTypeface::CacheEntry& CTypeface::Lookup(char32_t character, int size) {
  if (CacheEntry* entry = Find(character, size)) return *entry;
  // A clock or a sensor's reading shows digits it has not shown before as it changes. All ten come
  // in with the first, so that a new one neither holds up its frame nor takes more of the pool.
  if (character >= U'0' && character <= U'9') {
    for (char32_t digit = U'0'; digit <= U'9'; ++digit) {
      if (digit != character && !Find(digit, size)) Insert(digit, size);
    }
  }
  return Insert(character, size);
}

CTypeface::CacheEntry& CTypeface::Insert(char32_t character, int size) {
  const unsigned index = character == kNoCharacter ? 0 : FT_Get_Char_Index(face_, character);
  const bool present = index != 0 || character == kNoCharacter;
  std::unique_ptr<CacheEntry>& bucket = BucketOf(character, size);
  bucket = std::make_unique<CacheEntry>(CacheEntry{
      character, size, present, present ? RenderGlyph(index, size) : Glyph{}, std::move(bucket)});
  return *bucket;
}

std::unique_ptr<CTypeface::CacheEntry>& CTypeface::BucketOf(char32_t character, int size) {
  constexpr size_t kSizeStride = 97;  // Keeps the ASCII glyphs of neighbouring sizes apart.
  return buckets_[(character + size * kSizeStride) % kBucketCount];
}

Glyph CTypeface::RenderGlyph(unsigned index, int size) {
  if (size != currentSize_) {
    currentSize_ = FT_Set_Pixel_Sizes(face_, 0, size) == FT_Err_Ok ? size : 0;
  }
  const FT_Int32 hinting =
      face_->num_glyphs > kMaxHintedGlyphCount ? FT_LOAD_NO_HINTING : FT_LOAD_TARGET_LIGHT;
  if (size != currentSize_ ||
      FT_Load_Glyph(face_, index, hinting | FT_LOAD_NO_BITMAP) != FT_Err_Ok) {
    return {};
  }

  // Loading has worked out the bitmap's size already, which a damaged outline can make enormous.
  const FT_GlyphSlot slot = face_->glyph;
  if (slot->bitmap.width > kMaxGlyphSide || slot->bitmap.rows > kMaxGlyphSide ||
      FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != FT_Err_Ok) {
    return {};
  }
  const Size extent{static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows)};
  return {.advance = std::clamp<FT_Pos>((slot->advance.x + 32) >> 6, 0, kMaxGlyphSide) * kFixedOne,
          .leftDelta = static_cast<int8_t>(slot->lsb_delta),
          .rightDelta = static_cast<int8_t>(slot->rsb_delta),
          .bounds = Rect::At({slot->bitmap_left, -slot->bitmap_top}, extent),
          .coverage = CopyCoverage(slot->bitmap)};
}

}  // namespace qx
