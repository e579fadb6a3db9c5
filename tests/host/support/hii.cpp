/*
 * Implements the HII database, string and font protocols over package lists kept in memory, and
 * builds the binary packages they take in. An incoming list is split into packages: string
 * packages are parsed into one map of texts per language, the others stay as raw bytes, and an
 * export turns the maps back into packages. A handle is the address of its list entry, so entries
 * must not move while a caller holds one. Adding and removing packages calls the registered
 * watchers. InstallHii must run before code can locate the protocols.
 */
#include "tests/host/support/hii.h"

#include <algorithm>
#include <list>

#include "runtime/byte_reader.h"
#include "runtime/byte_writer.h"
#include "runtime/event.h"
#include "runtime/pool.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/service_tables.h"
#include "uefi/hii_database.h"
#include "uefi/hii_font.h"
#include "uefi/hii_string.h"

namespace qx::fake {
namespace {

using Database = const EFI_HII_DATABASE_PROTOCOL;
using Strings = const EFI_HII_STRING_PROTOCOL;
using Font = const EFI_HII_FONT_PROTOCOL;

// Counted from the start of the package: 4 bytes of package header, two 4-byte sizes, a 32-byte
// window and a 2-byte string id make 46. MakeStringPackage writes this layout, so the two must
// change together.
constexpr size_t kLanguageOffset = 46;
constexpr size_t kStringInfoOffset = 8;
// A skip block carries a 16-bit count of ids that have no text. A text block carries one
// terminated string for the next id.
enum StringBlock : uint8_t { kEndBlock = 0x00, kTextBlock = 0x14, kSkip2Block = 0x21 };

struct Language {
  std::string code;
  std::map<EFI_STRING_ID, std::u16string> texts;

  // The map is ordered, so its last key is the highest id. Zero is no valid string id, which makes
  // the first new string number 1.
  EFI_STRING_ID LastId() const { return texts.empty() ? 0 : texts.rbegin()->first; }
};

struct PackageList {
  EFI_GUID guid;
  EFI_HANDLE driver;
  std::vector<Bytes> packages;  // All but the strings.
  std::vector<Language> languages;
};

struct Watcher {
  uint8_t packageType;
  size_t notifyType;
  EFI_HII_DATABASE_NOTIFY notify;
};

// Linked lists keep an element's address valid while others come and go. A vector would break the
// handles already given out when it grew.
auto& gLists = Permanent<std::list<PackageList>>();
auto& gWatchers = Permanent<std::list<Watcher>>();

PackageList* Find(EFI_HII_HANDLE handle) {
  // Compares addresses without following the handle, so a null or unknown one is simply not found.
  const auto found =
      std::ranges::find(gLists, handle, [](PackageList& list) -> void* { return &list; });
  return found == gLists.end() ? nullptr : &*found;
}

Language* Find(EFI_HII_HANDLE handle, std::string_view code) {
  PackageList* list = Find(handle);
  if (!list) return nullptr;
  const auto found = std::ranges::find(list->languages, code, &Language::code);
  return found == list->languages.end() ? nullptr : &*found;
}

uint8_t TypeOf(ByteView package) {
  return RecordFrom<EFI_HII_PACKAGE_HEADER>(package).Type;
}

std::vector<Bytes> PackagesOf(const void* packageList) {
  const auto* header = static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(packageList);
  // The reader covers the length given in the list's header and starts just past that header.
  ByteReader in({static_cast<const uint8_t*>(packageList), header->PackageLength}, sizeof *header);
  std::vector<Bytes> packages;
  for (;;) {
    // The length is read through a copy of the reader, which leaves `in` at the start of the
    // package. This matters because the length counts the package's own 4-byte header, which is
    // kept with the body.
    const ByteView package = in.Bytes(ByteReader(in).U24());
    // A package of length zero also ends the loop, since it would never move the reader on.
    if (package.empty() || TypeOf(package) == EFI_HII_PACKAGE_END) return packages;
    packages.push_back(CopyOf(package));
  }
}

Language ParseStrings(ByteView package) {
  Language language{ByteReader(package, kLanguageOffset).AsciiString()};
  // The blocks start at an offset stored in the package itself, because the language code before
  // them varies in length.
  ByteReader in(package, ByteReader(package, kStringInfoOffset).U32());
  // Ids are not stored beside the texts but counted from 1. A text, a skip of 2 and another text
  // give ids 1 and 4. Any other kind of block ends the parse, and what follows it is ignored.
  for (EFI_STRING_ID id = 1;;) {
    switch (in.U8()) {
      case kTextBlock: language.texts[id++] = in.Utf16String(); break;
      case kSkip2Block: id += in.U16(); break;
      default: return language;
    }
  }
}

// As on the platform, watchers run at a raised priority.
void Notify(PackageList& list, const Bytes& package, size_t notifyType) {
  const ScopedRaisedTpl lock(TPL_NOTIFY);
  // Walks a copy, so a callback may register or unregister watchers without upsetting the loop. A
  // watcher removed by an earlier callback is still called in this round.
  for (const Watcher& watcher : std::list(gWatchers)) {
    if (watcher.packageType != TypeOf(package) || watcher.notifyType != notifyType) continue;
    watcher.notify(watcher.packageType, nullptr,
                   reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(package.data()), &list,
                   notifyType);
  }
}

void Add(PackageList& list, const std::vector<Bytes>& packages, size_t notifyType) {
  for (const Bytes& package : packages) {
    if (TypeOf(package) == EFI_HII_PACKAGE_STRINGS) {
      // Each string package becomes an entry of its own. If a code occurs twice, lookups by code
      // find the first entry.
      list.languages.push_back(ParseStrings(package));
    } else {
      list.packages.push_back(package);
    }
    // Comes after the package is stored, so a watcher that queries the database already finds it.
    Notify(list, package, notifyType);
  }
}

// Watchers are told while the packages are still in the list, and the erasing follows. String
// packages are not kept as bytes, so languages go without a notification. EFI_HII_PACKAGE_TYPE_ALL
// leaves the languages alone, and RemovePackageList, which passes it, drops the whole list right
// afterwards.
void Remove(PackageList& list, uint8_t type) {
  const auto matches = [&](const Bytes& package) {
    return type == EFI_HII_PACKAGE_TYPE_ALL || TypeOf(package) == type;
  };
  for (const Bytes& package : list.packages) {
    if (matches(package)) Notify(list, package, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  }
  std::erase_if(list.packages, matches);
  if (type == EFI_HII_PACKAGE_STRINGS) list.languages.clear();
}

EFI_STATUS EFIAPI NewPackageList(Database*, const void* packages, EFI_HANDLE driver,
                                 EFI_HII_HANDLE* handle) {
  const EFI_GUID guid = static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(packages)->PackageListGuid;
  // The entry must be in the global list before Add runs, because its address is the handle that
  // watchers receive.
  PackageList& list = gLists.emplace_back(PackageList{guid, driver});
  Add(list, PackagesOf(packages), EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  // This package bypasses Add, so no watcher hears of it. A driver without a device path gets
  // none.
  if (const DevicePath path = DevicePath::OfHandle(driver); !path.Empty()) {
    list.packages.push_back(MakePackage(EFI_HII_PACKAGE_DEVICE_PATH, path.AsBytes()));
  }
  *handle = &list;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RemovePackageList(Database*, EFI_HII_HANDLE handle) {
  PackageList* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  Remove(*list, EFI_HII_PACKAGE_TYPE_ALL);
  gLists.remove_if([&](const PackageList& other) { return &other == list; });
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UpdatePackageList(Database*, EFI_HII_HANDLE handle, const void* packageList) {
  PackageList* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  const auto packages = PackagesOf(packageList);
  // All removals come before the first addition. Were they interleaved, an update with two string
  // packages would lose the first language when it reached the second. Types that the update
  // doesn't contain stay as they are.
  for (const Bytes& package : packages) Remove(*list, TypeOf(package));
  Add(*list, packages, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ListPackageLists(Database*, uint8_t type, const EFI_GUID*, size_t* size,
                                   EFI_HII_HANDLE* buffer) {
  std::vector<EFI_HII_HANDLE> handles;
  for (PackageList& list : gLists) {
    // Strings have to be looked for among the languages, as Add never puts them into `packages`.
    // The GUID argument plays no part in the match.
    const bool has = type == EFI_HII_PACKAGE_STRINGS
                         ? !list.languages.empty()
                         : std::ranges::count(list.packages, type, TypeOf) > 0;
    if (has || type == EFI_HII_PACKAGE_TYPE_ALL) handles.push_back(&list);
  }
  return handles.empty() ? EFI_NOT_FOUND : Deliver(BytesOfElements(handles), size, buffer);
}

EFI_STATUS EFIAPI ExportPackageLists(Database*, EFI_HII_HANDLE handle, size_t* size, void* buffer) {
  // A null handle is valid here and exports every list, one after another.
  if (handle && !Find(handle)) return EFI_NOT_FOUND;
  ByteWriter out;
  for (const PackageList& list : gLists) {
    if (handle && handle != &list) continue;
    // A copy, so that the rebuilt string packages don't end up in the stored list. They follow the
    // other packages in the export, whatever their order was on the way in.
    std::vector<Bytes> packages = list.packages;
    for (const Language& language : list.languages)
      packages.push_back(MakeStringPackage(language.code, language.texts));
    out.Append(MakePackageList(packages, list.guid));
  }
  return Deliver(out.Written(), size, buffer);
}

EFI_STATUS EFIAPI RegisterNotify(Database*, uint8_t packageType, const EFI_GUID*,
                                 EFI_HII_DATABASE_NOTIFY notify, size_t notifyType,
                                 EFI_HANDLE* handle) {
  *handle = &gWatchers.emplace_back(Watcher{packageType, notifyType, notify});
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UnregisterNotify(Database*, EFI_HANDLE handle) {
  // remove_if returns how many entries it removed, so zero means that the handle was unknown.
  return gWatchers.remove_if([&](const Watcher& watcher) { return &watcher == handle; })
             ? EFI_SUCCESS
             : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI GetPackageListHandle(Database*, EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
  const PackageList* list = Find(handle);
  if (!list) return EFI_INVALID_PARAMETER;
  *driver = list->driver;
  return EFI_SUCCESS;
}

// A new id exists in every language of the list, empty in all but the one given.
EFI_STATUS EFIAPI NewString(Strings*, EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* code,
                            const char16_t*, const char16_t* text, const void*) {
  Language* language = Find(handle, code);
  if (!language) return EFI_NOT_FOUND;
  // Can't be empty, as a language was just found in it, so max_element has an element to return.
  // If the last ids are 7 and 5, the new id is 8 in both languages and clashes with neither.
  auto& languages = Find(handle)->languages;
  *id = std::ranges::max_element(languages, {}, &Language::LastId)->LastId() + 1;
  for (Language& other : languages) other.texts[*id];
  language->texts[*id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetString(Strings*, const char* code, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                            char16_t* text, size_t* size, void**) {
  // A null buffer is accepted only with a size of zero, which is how a caller asks for the size it
  // needs.
  if (id == 0 || (!text && *size != 0)) return EFI_INVALID_PARAMETER;
  if (!Find(handle)) return EFI_NOT_FOUND;
  if (const Language* language = Find(handle, code); language && language->texts.contains(id)) {
    return Deliver(ByteWriter().Utf16String(language->texts.at(id)).Written(), size, text);
  }
  const auto has = [&](const Language& other) { return other.texts.contains(id); };
  // Tells an id that exists in another language from one that exists nowhere, so the caller knows
  // whether trying another language can help.
  return std::ranges::any_of(Find(handle)->languages, has) ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI SetString(Strings*, EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* code,
                            const char16_t* text, const void*) {
  Language* language = Find(handle, code);
  // The bound is the highest id, not presence in the map, so an id left out by a skip block can
  // still be given a text.
  if (!language || id > language->LastId()) return EFI_NOT_FOUND;
  language->texts[id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetLanguages(Strings*, EFI_HII_HANDLE handle, char* languages, size_t* size) {
  const PackageList* list = Find(handle);
  if (!list || list->languages.empty()) return EFI_NOT_FOUND;
  std::string codes;
  for (const Language& language : list->languages)
    codes += (codes.empty() ? "" : ";") + language.code;
  return Deliver(ByteWriter().AsciiString(codes).Written(), size, languages);
}

uint16_t GlyphWidth(char16_t character) {
  return EFI_GLYPH_WIDTH * (HasWideGlyph(character) ? 2 : 1);
}

EFI_STATUS EFIAPI StringToImage(Font*, uint32_t flags, const char16_t* characters,
                                const EFI_FONT_DISPLAY_INFO* info, EFI_IMAGE_OUTPUT** image,
                                size_t x, size_t y, void** rows, size_t* rowCount, size_t*) {
  if (rows) *rows = nullptr;
  if (rowCount) *rowCount = 0;
  const std::u16string_view text = characters;
  // Without an image from the caller, one is made to fit the text on a single line: three narrow
  // characters at x 0 and y 0 give 24 by 19 pixels. The structure and its bitmap are separate
  // allocations, and both are left to the caller.
  if (!*image) {
    EFI_IMAGE_OUTPUT made{uint16_t(x), uint16_t(y + EFI_GLYPH_HEIGHT)};
    for (const char16_t character : text) made.Width += GlyphWidth(character);
    made.Image.Bitmap = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(
        EngineAllocateZeroPool(sizeof(uint32_t) * made.Width * made.Height));
    *image = static_cast<EFI_IMAGE_OUTPUT*>(Buffer::Copy(BytesOf(made)).Release());
  }
  const EFI_IMAGE_OUTPUT& target = **image;
  auto ink = info ? info->ForegroundColor : EFI_GRAPHICS_OUTPUT_BLT_PIXEL{0xFF, 0xFF, 0xFF};
  for (const char16_t character : text) {
    // `left` takes the old position and `x` becomes the glyph's right edge. This happens before
    // the check below, so a space still takes up its width.
    const size_t left = std::exchange(x, x + GlyphWidth(character));
    // A glyph that would cross the edge is left out whole, not cut. On a target 20 pixels wide,
    // narrow glyphs at 0 and 8 are drawn and the one at 16 is not.
    if (character == u' ' || x > target.Width || y + EFI_GLYPH_HEIGHT > target.Height) continue;
    // With this flag the image refers to a graphics output instead of a bitmap, so the box is
    // filled through Blt.
    if (flags & EFI_HII_DIRECT_TO_SCREEN) {
      target.Image.Screen->Blt(target.Image.Screen, &ink, EfiBltVideoFill, 0, 0, left, y, x - left,
                               EFI_GLYPH_HEIGHT, 0);
      continue;
    }
    for (size_t row = y; row < y + EFI_GLYPH_HEIGHT; ++row)
      std::fill_n(target.Image.Bitmap + row * target.Width + left, x - left, ink);
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetGlyph(Font* self, char16_t character, const EFI_FONT_DISPLAY_INFO* info,
                           EFI_IMAGE_OUTPUT** image, size_t*) {
  // Insists on a null image, so that StringToImage makes one of exactly the glyph's size.
  if (*image) return EFI_INVALID_PARAMETER;
  const char16_t text[] = {character, 0};
  return StringToImage(self, 0, text, info, image, 0, 0, nullptr, nullptr, nullptr);
}

// Members that aren't named here are null, so code under test can't call them.
EFI_HII_DATABASE_PROTOCOL gDatabase{.NewPackageList = NewPackageList,
                                    .RemovePackageList = RemovePackageList,
                                    .UpdatePackageList = UpdatePackageList,
                                    .ListPackageLists = ListPackageLists,
                                    .ExportPackageLists = ExportPackageLists,
                                    .RegisterPackageNotify = RegisterNotify,
                                    .UnregisterPackageNotify = UnregisterNotify,
                                    .GetPackageListHandle = GetPackageListHandle};
EFI_HII_STRING_PROTOCOL gStrings{NewString, GetString, SetString, GetLanguages};
EFI_HII_FONT_PROTOCOL gFont{.StringToImage = StringToImage, .GetGlyph = GetGlyph};

}  // namespace

void InstallHii() {
  // The database stands for the whole set: if it is installed, the rest were installed with it.
  if (LocateProtocol<EFI_HII_DATABASE_PROTOCOL>()) return;
  InstallProtocol(gDatabase);
  InstallProtocol(gStrings);
  InstallProtocol(gFont);
  InstallConfigRouting();
}

void AttachDriverStrings() {
  InstallHii();
  // The installed interface points straight at these bytes, so they must outlive this function.
  Bytes& packages = Permanent<Bytes>(ReadHostFile(QX_DRIVER_PACKAGE_LIST));
  gBS->InstallProtocolInterface(&gImageHandle, &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID,
                                EFI_NATIVE_INTERFACE, packages.data());
}

EFI_HII_HANDLE AddPackageList(ByteView packageList, EFI_HANDLE driver) {
  InstallHii();
  EFI_HII_HANDLE handle = nullptr;
  // The packages are copied out during the call, so the caller's bytes may be temporary. Only the
  // pointer is passed on, and the length in the list's own header decides how much is read.
  NewPackageList(&gDatabase, packageList.data(), driver, &handle);
  return handle;
}

EFI_HII_HANDLE AddDriverStrings() {
  return AddPackageList(ReadHostFile(QX_DRIVER_PACKAGE_LIST));
}

Bytes MakePackage(uint8_t type, ByteView body) {
  // The length includes the header, so a body of 6 bytes gives 10. The field has 24 bits, which
  // limits the size of a package.
  const EFI_HII_PACKAGE_HEADER header{uint32_t(sizeof header + body.size()), type};
  return ByteWriter().Record(header).Append(body).Take();
}

Bytes MakeStringPackage(const std::string& language,
                        const std::map<EFI_STRING_ID, std::u16string>& texts) {
  constexpr size_t kLanguageWindowSize = 32;
  // Both the size of the header and the offset of the first block, which is why it is written
  // twice. For "en-US" it is 46 + 5 + 1 = 52, with the terminator.
  const uint32_t headerSize = kLanguageOffset + language.size() + 1;
  ByteWriter out;
  out.U32(headerSize).U32(headerSize).Zeros(kLanguageWindowSize).U16(1).AsciiString(language);
  EFI_STRING_ID next = 1;
  // The mirror of the loop in ParseStrings. The map yields ids in rising order, so gaps only run
  // forwards: ids 1 and 4 become a text, a skip of 2 and a text.
  for (const auto& [id, text] : texts) {
    if (id > next) out.U8(kSkip2Block).U16(id - next);
    out.U8(kTextBlock).Utf16String(text);
    next = id + 1;
  }
  return MakePackage(EFI_HII_PACKAGE_STRINGS, out.U8(kEndBlock).Written());
}

Bytes MakePackageList(const std::vector<Bytes>& packages, const EFI_GUID& guid) {
  ByteWriter body;
  for (const Bytes& package : packages) body.Append(package);
  body.Append(MakePackage(EFI_HII_PACKAGE_END, {}));
  // The total covers this 20-byte header and the 4-byte end package, so a list without packages is
  // 24 bytes long.
  const EFI_HII_PACKAGE_LIST_HEADER header{guid, uint32_t(sizeof header + body.Size())};
  return ByteWriter().Record(header).Append(body.Written()).Take();
}

}  // namespace qx::fake
