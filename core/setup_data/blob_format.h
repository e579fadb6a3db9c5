// The records of the setup-data blob, as tools/forms/blob.py writes them.
//
// A list is a 32-bit count and that many 32-bit offsets of records. The page list's offsets count
// from the blob's start, all others from the start of their list.
#pragma once

#include "uefi/base.h"

namespace qx::blob {

#pragma pack(push, 1)
struct SETUP_DATA_HEADER {
  uint8_t signature[20];
  EFI_GUID formSetGuid;
  uint32_t size;
  uint32_t screenRecord;
  uint32_t pageList;
  uint32_t controlRegion;
  uint32_t variableList;
  uint32_t packageLengths;  // The table ends where the next one starts.
  uint32_t specialList;
  uint32_t formSetList;
};
static_assert(offsetof(SETUP_DATA_HEADER, pageList) == 44);
static_assert(sizeof(SETUP_DATA_HEADER) == 68);

// Followed by the 32-bit offsets of its controls in the control region.
struct Page {
  uint64_t handle;
  uint16_t formSetIndex;
  uint16_t formId;
  uint16_t reserved12;
  uint16_t title;
  uint16_t key;
  uint16_t parentKey;
  uint32_t flags;
  uint32_t reserved24;
  uint32_t controlCount;
};
static_assert(sizeof(Page) == 32);

inline constexpr uint32_t kPageHidden = 0x01;
inline constexpr uint32_t kPageModal = 0x10;
inline constexpr uint32_t kPageUnplaced = 0x20;
inline constexpr uint32_t kPageStandardFormMap = 0x40;

// Followed by the manufacturing default, the standard default, and each extra default behind its
// 16-bit id.
struct Control {
  uint64_t handle;
  uint32_t variableIndex;
  uint16_t questionId;
  uint16_t devicePath;
  uint8_t extraDefaultCount;
  uint8_t reserved17;
  uint16_t targetQuestionId;
  uint16_t type;
  uint16_t pageKey;
  uint16_t targetPageKey;
  uint16_t reserved26;
  uint32_t flags;
  uint16_t help;
  uint16_t reserved34;
  uint16_t ordinal;
  uint16_t reserved38;
  uint64_t ifrOffset;
  int64_t conditionDistance;
  uint16_t valueWidth;
  uint16_t defaultSize;
  uint16_t prompt;
  uint16_t reserved62;
};
static_assert(offsetof(Control, ifrOffset) == 40);
static_assert(sizeof(Control) == 64);

inline constexpr uint16_t kControlTypeMask = 0x0FFF;
inline constexpr uint32_t kControlValid = 0x1;
inline constexpr uint32_t kControlAccessMask = 0x6;
inline constexpr uint32_t kControlAccessShift = 1;
inline constexpr uint32_t kControlResetRequired = 0x8;
inline constexpr uint32_t kControlReadOnly = 0x10;
inline constexpr uint32_t kControlCallback = 0x20;
inline constexpr uint32_t kControlDefaultIsExpression = 0x40;
inline constexpr uint32_t kControlRefreshShift = 8;
inline constexpr uint32_t kControlHasRefreshId = 0x10000;
inline constexpr uint32_t kControlHasValueExpressions = 0x20000;

struct Variable {
  EFI_GUID guid;
  char16_t name[40];
  uint32_t attributes;
  uint32_t varStoreId;
  uint32_t flags;
  uint16_t varStoreInfo;
  uint16_t reserved110;
  uint64_t handle;
  uint16_t size;
  uint8_t reserved122[6];
};
static_assert(sizeof(Variable) == 128);

inline constexpr uint32_t kVariableNotWrittenBack = 0x0002;
inline constexpr uint32_t kVariableCacheOnly = 0x0004;
inline constexpr uint32_t kVariableEfiVarStore = 0x1000;
inline constexpr uint32_t kVariableNameValue = 0x2000;

struct FormSet {
  EFI_GUID guid;
  uint16_t formSetClass;
  uint16_t subclass;
};
static_assert(sizeof(FormSet) == 20);

// One for each formset but the first.
struct PackageLength {
  uint32_t length;
  uint32_t reserved;
};

struct SpecialVariable {
  EFI_GUID guid;
  char16_t paths[128];
  uint32_t flags;
  uint32_t kind;
};
static_assert(sizeof(SpecialVariable) == 280);

inline constexpr uint32_t kSpecialItemList = 0x1;
inline constexpr uint32_t kSpecialBootsFirmwareFile = 0x2;
inline constexpr uint32_t kSpecialBootsPath = 0x4;
inline constexpr uint32_t kSpecialTellsDriver = 0x8;
#pragma pack(pop)

}  // namespace qx::blob
