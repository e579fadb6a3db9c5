#include "toolkit/text/font_host.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/firmware_file.h"
#include "runtime/text.h"

namespace qx {
namespace {

struct SYSTEM_FONT {
  std::string_view file;
  // Empty: the font is another style of the family before it.
  std::span<const std::string_view> names;
};

constexpr std::string_view kSansSerifNames[] = {"sans-serif", "arial", "helvetica", "tahoma",
                                                "verdana"};
constexpr std::string_view kSerifNames[] = {
    "serif",       "times", "times new roman", "palatino", "georgia",
    "baskerville", "goudy", "fantasy",         "cursive",  "ITC Stone Serif"};
constexpr std::string_view kMonospaceNames[] = {"monospace", "courier", "courier new", "monaco"};

constexpr SYSTEM_FONT kSystemFonts[] = {
    {"DroidSans.ttf", kSansSerifNames},      {"DroidSans-Bold.ttf", {}},
    {"DroidSerif-Regular.ttf", kSerifNames}, {"DroidSerif-Bold.ttf", {}},
    {"DroidSerif-Italic.ttf", {}},           {"DroidSansMono.ttf", kMonospaceNames},
};

struct NAMED_FAMILY {
  std::string name;  // Lower case.
  FONT_FAMILY* family;
};

std::string LowerCase(std::string_view name) {
  std::string lower(name);
  for (char& character : lower) {
    if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
  }
  return lower;
}

FontStyle StyleOf(const CTypeface& face) {
  const int bold = face.IsBold() ? 1 : 0;
  const int italic = face.IsItalic() ? 2 : 0;
  return static_cast<FontStyle>(bold + italic);
}

}  // namespace

class CFontRegistry {
 public:
  static CFontRegistry& Get() {
    static auto* const registry = new CFontRegistry;
    return *registry;
  }

  uint32_t NewId() { return ++lastId_; }

  FONT_FAMILY* NewFamily() {
    return families_.insert(families_.begin(), std::make_unique<FONT_FAMILY>())->get();
  }

  // Takes the typeface's name, style and width from its face, and puts it in the family's slot.
  void Place(CFamilyTypeface& typeface, FONT_FAMILY& family) {
    typeface.style_ = StyleOf(*typeface.face_);
    typeface.fixedWidth_ = typeface.face_->IsFixedWidth();
    typeface.family_ = &family;
    CFamilyTypeface*& slot = family.faces[static_cast<size_t>(typeface.style_)];
    if (slot) slot->family_ = nullptr;
    slot = &typeface;
  }

  void Leave(CFamilyTypeface& typeface) {
    std::erase(fallbacks_, typeface.id_);
    FONT_FAMILY* family = typeface.family_;
    if (!family) return;
    std::ranges::replace(family->faces, &typeface, static_cast<CFamilyTypeface*>(nullptr));
    if (std::ranges::any_of(family->faces, [](auto* face) { return face != nullptr; })) return;
    std::erase_if(names_, [family](const NAMED_FAMILY& named) { return named.family == family; });
    std::erase_if(families_, [family](const auto& each) { return each.get() == family; });
  }

  void AddName(std::string_view name, FONT_FAMILY* family) {
    std::string lower = LowerCase(name);
    const auto at = std::ranges::lower_bound(names_, lower, {}, &NAMED_FAMILY::name);
    if (at == names_.end() || at->name != lower) names_.insert(at, {std::move(lower), family});
  }

  FONT_FAMILY* FindName(std::string_view name) const {
    const std::string lower = LowerCase(name);
    const auto at = std::ranges::lower_bound(names_, lower, {}, &NAMED_FAMILY::name);
    return at != names_.end() && at->name == lower ? at->family : nullptr;
  }

  CFamilyTypeface* FindById(uint32_t id) const {
    for (const auto& family : families_) {
      for (CFamilyTypeface* face : family->faces) {
        if (face && face->id_ == id) return face;
      }
    }
    return nullptr;
  }

  void LoadSystemFonts();

  std::vector<uint32_t> fallbacks_;
  std::vector<FONT_RECORD> volumeFonts_;
  CFamilyTypeface* defaultTypeface_ = nullptr;

 private:
  uint32_t lastId_ = 0;
  std::vector<std::unique_ptr<FONT_FAMILY>> families_;  // The newest first.
  std::vector<NAMED_FAMILY> names_;                     // Sorted.
  std::vector<Ref<CFamilyTypeface>> systemFonts_;
  bool systemFontsLoaded_ = false;
};

void CFontRegistry::LoadSystemFonts() {
  if (std::exchange(systemFontsLoaded_, true)) return;
  FONT_FAMILY* family = nullptr;
  FONT_FAMILY* defaultFamily = nullptr;
  for (const SYSTEM_FONT& entry : kSystemFonts) {
    Ref<CFileTypeface> typeface = CFileTypeface::Create(entry.file);
    if (!typeface) continue;
    if (!entry.names.empty() || !family) family = NewFamily();
    Place(*typeface, *family);
    systemFonts_.push_back(typeface);
    if (entry.names.data() == std::data(kSansSerifNames)) defaultFamily = family;
    for (const std::string_view name : entry.names) AddName(name, family);
  }
  defaultTypeface_ = defaultFamily ? FindBestFace(*defaultFamily) : nullptr;
}

CFamilyTypeface::CFamilyTypeface(bool systemFont, Ref<CTypeface> face)
    : id_(CFontRegistry::Get().NewId()), systemFont_(systemFont), face_(std::move(face)) {}

CFamilyTypeface::~CFamilyTypeface() {
  CFontRegistry::Get().Leave(*this);
}

void LoadVolumeFonts() {
  auto& volumeFonts = CFontRegistry::Get().volumeFonts_;
  volumeFonts.clear();
  for (const EFI_GUID& guid : {kMainFontGuid, kSecondFontGuid, kThirdFontGuid}) {
    auto file = ReadRawSectionFromVolumes(guid);
    Ref<CFamilyTypeface> typeface = file ? CreateTypefaceFromStream(*std::move(file)) : nullptr;
    if (typeface) volumeFonts.push_back({guid, std::move(typeface)});
  }
}

void UnloadVolumeFonts() {
  CFontRegistry::Get().volumeFonts_.clear();
  if (CFamilyTypeface* typeface = GetDefaultTypeface()) typeface->Face()->PurgeGlyphs();
}

std::span<const FONT_RECORD> GetVolumeFonts() {
  return CFontRegistry::Get().volumeFonts_;
}

void LoadSystemFonts() {
  CFontRegistry::Get().LoadSystemFonts();
}

CFamilyTypeface* GetDefaultTypeface() {
  LoadSystemFonts();
  return CFontRegistry::Get().defaultTypeface_;
}

CFamilyTypeface* ChooseTypeface(const std::optional<EFI_GUID>& font) {
  const auto records = GetVolumeFonts();
  for (const FONT_RECORD& record : records) {
    if (record.guid == font) return record.typeface;
  }
  return records.empty() ? GetDefaultTypeface() : records.front().typeface.Get();
}

CFamilyTypeface* FindTypefaceById(uint32_t id) {
  return CFontRegistry::Get().FindById(id);
}

FONT_FAMILY* FindFamilyByName(std::string_view name) {
  LoadSystemFonts();
  return CFontRegistry::Get().FindName(name);
}

CFamilyTypeface* FindBestFace(const FONT_FAMILY& family) {
  const auto& faces = family.faces;
  if (faces[static_cast<size_t>(FontStyle::Normal)]) return faces[0];
  if (CFamilyTypeface* italic = faces[static_cast<size_t>(FontStyle::Italic)]) return italic;
  const auto present = std::ranges::find_if(faces, [](auto* face) { return face != nullptr; });
  return present == faces.end() ? nullptr : *present;
}

Ref<CFamilyTypeface> CreateTypefaceFromStream(Buffer fontFile) {
  Ref<CStreamTypeface> typeface = CStreamTypeface::Create(std::move(fontFile));
  if (!typeface) return nullptr;
  CFontRegistry& registry = CFontRegistry::Get();
  registry.Place(*typeface, *registry.NewFamily());
  registry.fallbacks_.push_back(typeface->GetId());
  return typeface;
}

uint32_t NextFallbackId(uint32_t id) {
  LoadSystemFonts();
  const auto& fallbacks = CFontRegistry::Get().fallbacks_;
  if (fallbacks.empty()) return 0;
  const auto link = std::ranges::find(fallbacks, id);
  if (link == fallbacks.end()) return fallbacks.front();
  return link + 1 == fallbacks.end() ? 0 : *(link + 1);
}

CFamilyTypeface* NextFallbackTypeface(const CFamilyTypeface* typeface) {
  const uint32_t next = NextFallbackId(typeface ? typeface->GetId() : 0);
  return next != 0 ? FindTypefaceById(next) : nullptr;
}

}  // namespace qx
