#include "core/passwords/boot_passwords.h"

#include <algorithm>

#include "core/console/text_layout.h"
#include "core/console/text_screen.h"
#include "core/hooks/hook_table.h"
#include "core/passwords/password_prompt.h"
#include "core/post/post_override.h"
#include "core/strings/hii_strings.h"
#include "runtime/debug.h"
#include "runtime/event.h"
#include "runtime/hardware.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "runtime/variable.h"
#include "uefi/status_code.h"

namespace qx {
namespace {

constexpr VariableId kSystemAccessVariable{u"SystemAccess",
                                           "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid};
constexpr uint8_t kRestrictedAccessValue = 1;
constexpr uint8_t kFullAccessValue = 0;

// Announced to other modules around the prompt.
constexpr EFI_GUID kPromptStarts = "073E7E01-2611-4E85-B896-A3B6767CBA00"_guid;
constexpr EFI_GUID kPromptFailed = "D69240C0-DD40-4F2D-9863-4848DA6E615F"_guid;
constexpr EFI_GUID kFullAccessGiven = "541D5A75-95EE-43C7-9E5D-2394DC486249"_guid;
constexpr EFI_GUID kRestrictedAccessGiven = "AB1404CA-4801-4208-98BF-30D521DAD4D3"_guid;
constexpr EFI_GUID kPromptEnds = "B9B038B0-E2B6-4AAB-9435-4165ECFED032"_guid;

constexpr uint32_t kWaitingForPasswordCode = 0x03051006;
constexpr uint32_t kInvalidPasswordCode = 0x03051001;
constexpr uint32_t kMajorError = 0x80000000;

constexpr size_t kPasswordCharacters = std::size(PASSWORD_RECORD{}.userPassword);
constexpr size_t kNarrowestField = 20;

// Which of the two passwords is asked for through the POST override.
constexpr uint32_t kFirstPassword = 0;
constexpr uint32_t kSecondPassword = 1;

using PasswordField = std::array<char16_t, kPasswordCharacters>;

PasswordField FieldOf(std::span<const char16_t> text) {
  PasswordField field{};
  std::ranges::copy(text.first(std::min(text.size(), field.size())), field.begin());
  return field;
}

bool FieldEquals(const PasswordField& entered, const char16_t (&stored)[kPasswordCharacters]) {
  return std::ranges::equal(entered, stored);
}

// 1 for the first password, 2 for the second, 0 for neither. The plain upper-cased text is
// accepted as well as the encoded one, as older records hold it so.
uint32_t MatchPassword(std::span<const char16_t> text) {
  const auto record = GetPasswordRecord();
  if (!record) return 0;
  PasswordField upper = FieldOf(text);
  UpperCaseString(upper);
  PasswordField encoded = FieldOf(text);
  DispatchHookWithArgs(HOOK_ENCODE_PASSWORD, encoded);

  uint32_t match = 0;
  for (const PasswordField* entered : {&upper, &encoded}) {
    if (FieldEquals(*entered, record->userPassword)) match = std::max(match, 1u);
    if (FieldEquals(*entered, record->administratorPassword)) match = 2;
  }
  std::ranges::fill(upper, u'\0');
  std::ranges::fill(encoded, u'\0');
  return match;
}

uint32_t InstalledBits() {
  const PasswordSet installed = InstalledPasswords();
  return (installed.first ? 1u : 0u) | (installed.second ? 2u : 0u);
}

AccessLevel AskUntilRightOrOut(size_t& tries, size_t width, FieldPosition field) {
  const uint32_t installed = InstalledBits();
  std::array<char16_t, kPasswordCharacters + 1> text{};
  uint32_t level = 0;
  while (tries > 0) {
    if (ReadPasswordText(text, field) == EFI_ABORTED) continue;
    level = MatchPassword(text) & installed;
    std::ranges::fill(text, u'\0');
    if (level != 0) break;
    ShowPasswordMessage(width, IdOf(StringId::InvalidPassword), field, tries > 1);
    --tries;
  }
  return static_cast<AccessLevel>(level);
}

void AnnounceLevel(AccessLevel level) {
  SignalEventByGuid(level == AccessLevel::Full ? kFullAccessGiven : kRestrictedAccessGiven);
}

AccessLevel AskThroughOverride(POST_OVERRIDE_PROTOCOL& postOverride, uint32_t which) {
  size_t tries = kPasswordTries;
  return static_cast<AccessLevel>(postOverride.PromptPassword(which, &tries, nullptr));
}

AccessLevel Ask(uint32_t which) {
  if (auto* postOverride = LocatePostOverride()) return AskThroughOverride(*postOverride, which);
  size_t tries = kPasswordTries;
  return PromptSetupPasswordAtBoot(tries);
}

}  // namespace

EFI_STATUS SetSystemAccess(AccessLevel level) {
  gSystemAccessLevel = level;
  if (level == AccessLevel::Undecided) return EFI_SUCCESS;
  const uint8_t value =
      level == AccessLevel::Restricted ? kRestrictedAccessValue : kFullAccessValue;
  return WriteVariable(kSystemAccessVariable, kVolatileBootVariable, BytesOf(value));
}

AccessLevel PromptSetupPasswordAtBoot(size_t& tries) {
  SignalEventByGuid(kPromptStarts);
  ReportStatusCodeEx(EFI_PROGRESS_CODE, kWaitingForPasswordCode);
  DispatchHookWithArgs(HOOK_POLL_HOTKEYS, nullptr, nullptr);
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  SavedTextScreen saved = SaveTextScreen();

  const size_t width = std::max(WidthInCells(OwnText(StringId::InvalidPassword)), kNarrowestField);
  const FieldPosition field = DrawPasswordBox(IdOf(StringId::EnterPassword), width);
  AccessLevel level = AskUntilRightOrOut(tries, width, field);

  if (level == AccessLevel::Undecided) {
    SignalEventByGuid(kPromptFailed);
    ReportStatusCodeEx(kMajorError | EFI_ERROR_CODE, kInvalidPasswordCode);
    ShowPasswordMessage(width, IdOf(StringId::InvalidPassword), field, false);
  } else {
    ClearTextScreen();
    FlushScreen();
    if (!InstalledPasswords().second) level = AccessLevel::Full;
    SetSystemAccess(level);
    AnnounceLevel(level);
  }

  SignalEventByGuid(kPromptEnds);
  // Whoever drew before the prompt flushes when it draws again.
  if (saved) *gDrawingBuffer = *saved;
  return level;
}

uint8_t PromptFirstPassword() {
  if (gSystemAccessLevel != AccessLevel::Undecided || !InstalledPasswords().first) return 0;
  gSystemAccessLevel = Ask(kFirstPassword);
  if (gSystemAccessLevel == AccessLevel::Undecided) StopMachine();
  return 1;
}

void PromptSecondPassword() {
  if (gSystemAccessLevel != AccessLevel::Undecided) return;
  if (!InstalledPasswords().second) {
    SetSystemAccess(AccessLevel::Full);
    return;
  }
  gSystemAccessLevel = Ask(kSecondPassword);
  if (gSystemAccessLevel == AccessLevel::Undecided) StopMachine();
}

void StopMachine() {
  DebugPrint("QX Setup: stopped after wrong passwords\n");
  for (;;) {
    size_t index = 0;
    // Below the application level nothing can be waited for, and nothing is left to wait for.
    if (!gST->ConIn || EFI_ERROR(gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index))) {
      hardware::Halt();
    }
    EFI_INPUT_KEY key;
    gST->ConIn->ReadKeyStroke(gST->ConIn, &key);
  }
}

}  // namespace qx
