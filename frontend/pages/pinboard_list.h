// The Pinboard's favourites: the entries of the "PinList" variable, which name setup items by their
// place in a form, and the edits that the Pinboard page and the advanced page make to them.
//
// The stored list is an array of 6-byte entries without a header. A list whose size is not a
// whole number of entries keeps the entries that are whole. Edits change memory only; the list is
// stored when the user saves and leaves setup. The advanced page's favourites tab shows the same
// list, and rebuilds its rows when `changed` is set.
#pragma once

#include <vector>

#include "runtime/bytes.h"
#include "runtime/variable.h"
#include "uefi/hii.h"

namespace qx {

struct __attribute__((packed)) PIN_ENTRY {
  uint16_t ordinal = 0;   // The control's place among the opcodes of its form.
  uint16_t instance = 0;  // The copy of a repeated template control; 0 otherwise.
  EFI_FORM_ID formId = 0;

  friend bool operator==(const PIN_ENTRY&, const PIN_ENTRY&) = default;
};
static_assert(sizeof(PIN_ENTRY) == 6);

inline constexpr EFI_GUID kPinboardGuid = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;
inline constexpr VariableId kPinListVariable{u"PinList", kPinboardGuid};
// 1 after "Delete All", 0 after an addition or "Recover Default".
inline constexpr VariableId kCheckFavDelAllVariable{u"CheckFavDelAll", kPinboardGuid};
inline constexpr uint32_t kPinListAttributes = kStoredRuntimeVariable;
inline constexpr uint32_t kCheckFavDelAllAttributes = kStoredBootVariable;

struct PINBOARD_LIST {
  std::vector<PIN_ENTRY> entries;
  bool loaded = false;   // Read from the store once; the save path writes only a loaded list.
  bool changed = false;  // Set whenever the list is loaded or edited.
};

extern PINBOARD_LIST gPinboard;

// The whole entries of the stored bytes, in order.
std::vector<PIN_ENTRY> ParsePinList(ByteView bytes);
Bytes SerializePinList(std::span<const PIN_ENTRY> entries);

// False when the entry is there already, which keeps the list as it was.
bool AddPinEntry(PINBOARD_LIST& list, const PIN_ENTRY& entry);
// False when there is no such entry. The entries after it keep their order.
bool DeletePinEntry(PINBOARD_LIST& list, const PIN_ENTRY& entry);

// Reads "PinList" into gPinboard the first time. Without one the list holds what was put in
// before: the advanced page's default favourites, or nothing.
void LoadPinboardList();
// Writes gPinboard as "PinList" when it was loaded; an empty list deletes the variable.
EFI_STATUS StorePinboardList();
// "CheckFavDelAll".
void WriteFavouritesDeletedFlag(bool deleted);

}  // namespace qx
