// The typefaces that the font host registers: a font file named in its system table, or a font
// read from a firmware volume and handed over as a stream. Each has an id, a style and a family,
// and opens its FreeType face from its stream on first use.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/base/ref.h"
#include "toolkit/files/file_stream.h"
#include "toolkit/text/typeface.h"

namespace qx {

enum class FontStyle : uint8_t { Normal, Bold, Italic, BoldItalic };
inline constexpr size_t kFontStyleCount = 4;

struct FONT_FAMILY;

class CFamilyTypeface : public CRefCounted {
 public:
  uint32_t GetId() const { return id_; }
  FontStyle GetStyle() const { return style_; }
  bool IsFixedWidth() const { return fixedWidth_; }
  bool IsSystemFont() const { return systemFont_; }
  FONT_FAMILY* GetFamily() const { return family_; }

  // A new stream over the font's data, from its start; null when there is none.
  virtual OwnedStream OpenStream() const { return nullptr; }
  // The file's name without its folders; empty unless it has some.
  virtual std::string_view GetUniqueString() const { return {}; }
  virtual std::string_view GetFilePath() const { return {}; }

  // The FreeType face, opened from the font's data when the typeface was made.
  CTypeface* Face() const { return face_; }

 protected:
  CFamilyTypeface(bool systemFont, Ref<CTypeface> face);
  // Leaves its family and the fallback chain.
  ~CFamilyTypeface() override;

 private:
  friend class CFontRegistry;

  uint32_t id_;
  FontStyle style_ = FontStyle::Normal;
  bool fixedWidth_ = false;
  bool systemFont_;
  FONT_FAMILY* family_ = nullptr;
  Ref<CTypeface> face_;
};

// Keeps the font's bytes; every stream it opens reads them.
class CStreamTypeface final : public CFamilyTypeface {
 public:
  // Null when the bytes are not a font with a family name.
  static Ref<CStreamTypeface> Create(Buffer fontFile);

  OwnedStream OpenStream() const override;

 private:
  CStreamTypeface(Buffer fontFile, Ref<CTypeface> face);

  Buffer fontFile_;
};

// Opens its file by name, through the file layer, whenever a stream is asked for.
class CFileTypeface final : public CFamilyTypeface {
 public:
  // Null when the file is missing or is not a font with a family name.
  static Ref<CFileTypeface> Create(std::string_view fileName);

  OwnedStream OpenStream() const override;
  std::string_view GetUniqueString() const override;
  std::string_view GetFilePath() const override { return fileName_; }

 private:
  CFileTypeface(std::string_view fileName, Ref<CTypeface> face);

  std::string fileName_;
};

}  // namespace qx
