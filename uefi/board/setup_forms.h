// What the driver knows of the board's forms: their formset, the forms that it finds by id, and
// the marks by which a row asks the driver for a list or an action.
#pragma once

#include "uefi/hii.h"

inline constexpr EFI_GUID kBoardFormSetGuid = "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;

// The subtype of the freeform section, in the driver's own file, that holds the setup-data blob.
inline constexpr EFI_GUID kSetupDataSectionGuid = "FE612B72-203C-47B1-8560-A66D946EB371"_guid;

// The variables that hold the defaults, each as the image of a variable store.
inline constexpr char16_t kStdDefaultsName[] = u"StdDefaults";
inline constexpr char16_t kMfgDefaultsName[] = u"MfgDefaults";
inline constexpr EFI_GUID kDefaultsVariableGuid = "4599D26F-1A11-49B8-B91F-858745CFF824"_guid;

inline constexpr EFI_FORM_ID kRootFormId = 10001;
inline constexpr EFI_FORM_ID kPinboardFormId = 10003;
inline constexpr EFI_FORM_ID kMainFormId = 10004;
inline constexpr EFI_FORM_ID kTuningFormId = 10009;
inline constexpr EFI_FORM_ID kAdvancedFormId = 10010;
inline constexpr EFI_FORM_ID kMonitorFormId = 10013;
inline constexpr EFI_FORM_ID kBootFormId = 10015;
inline constexpr EFI_FORM_ID kToolsFormId = 10017;
inline constexpr EFI_FORM_ID kExitFormId = 10018;
inline constexpr EFI_FORM_ID kMemoryTimingFormId = 10412;
// A form of the board's that setup keeps hidden: it is never a page of its own.
inline constexpr EFI_FORM_ID kHiddenFormId = 10019;

// A row is special when its condition compares a variable of the blob's special list. The value
// compared is the row's item; this one makes the row a template, which is copied once for each
// item that the variable counts.
inline constexpr uint16_t kTemplateItem = 0xFFFF;

// The items of the special variable for exit actions.
enum class ExitAction : uint8_t {
  SaveAndExit = 1,
  ExitWithoutSaving = 2,
  Save = 3,
  LoadPreviousValues = 4,
  LoadOptimizedDefaults = 5,
  SaveUserDefaults = 6,
  RestoreUserDefaults = 7,
  SaveAndReset = 9,
  ResetWithoutSaving = 10,
  PowerOff = 11,
  EnterFlashUpdater = 0x27,
};
