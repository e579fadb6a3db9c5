#include "core/passwords/drive_prompt.h"

#include <algorithm>

#include "core/console/text_layout.h"
#include "core/console/text_screen.h"
#include "core/hooks/hook_table.h"
#include "core/passwords/drive_passwords.h"
#include "core/passwords/password_prompt.h"
#include "core/strings/hii_strings.h"
#include "runtime/debug.h"
#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/status_code.h"

namespace qx {
namespace {

constexpr EFI_GUID kDrivePromptStarts = "8E8D584A-6E32-44BF-B96E-1D2707C4EB5C"_guid;
constexpr EFI_GUID kDrivePromptEnds = "E22AF903-FD6F-4D22-94CE-F849C614C345"_guid;
constexpr uint32_t kDriveStaysLockedCode = 0x03051004;
constexpr uint32_t kMajorError = 0x80000000;

constexpr size_t kUserTries = 3;
constexpr size_t kAllTries = 5;
constexpr size_t kPasswordCharacters = kDrivePasswordBytes - 1;
constexpr size_t kNarrowestMessage = 32;
constexpr uint8_t kClearedAttribute = EFI_TEXT_ATTR(EFI_WHITE, EFI_BLACK);

enum class Outcome : uint8_t { Unlocked, Expired, NoMaster, Refused };

size_t WidthOf(StringId id, size_t atLeast = 0) {
  return std::max(WidthInCells(OwnText(id)), atLeast);
}

FieldPosition Above(FieldPosition field) {
  return {field.column, field.row - 1};
}

FieldPosition Below(FieldPosition field) {
  return {field.column, field.row + 1};
}

class DrivePrompt {
 public:
  DrivePrompt(EFI_STRING_ID title, HDD_SECURITY_ENTRY& entry) : title_(title), entry_(entry) {}
  ~DrivePrompt() { std::ranges::fill(text_, u'\0'); }

  Outcome Run() {
    // The box holds a whole password, however short the line under the field is.
    fieldWidth_ = WidthOf(StringId::EscapeForMasterPassword, kPasswordCharacters);
    field_ = DrawPasswordBox(title_, fieldWidth_);
    const auto user = AskUser();
    if (user) return *user;
    return AskMaster();
  }

 private:
  // Nothing when the user stage led on to the master password.
  std::optional<Outcome> AskUser() {
    for (; tries_ < kUserTries; ++tries_) {
      const auto state = ReadStatus();
      if (!state) return Outcome::Refused;
      if (*state & kDriveAttemptsExpired) return Expired();
      ShowPasswordMessage(width(), IdOf(StringId::EnterUserPassword), Above(field_), false);
      ShowPasswordMessage(width(), IdOf(StringId::EscapeForMasterPassword), Below(field_), false);
      if (ReadPasswordText(text_, field_) == EFI_ABORTED) return std::nullopt;
      if (!EFI_ERROR(CheckDrivePassword(text_, entry_, DRIVE_PASSWORD_CONTROL::User))) {
        return Outcome::Unlocked;
      }
      ShowPasswordMessage(kNarrowestMessage, IdOf(StringId::InvalidPassword), field_, true);
    }
    return std::nullopt;
  }

  Outcome AskMaster() {
    uint32_t flags = 0;
    if (EFI_ERROR(entry_.interface->ReturnPasswordFlags(entry_.interface, &flags))) {
      return Outcome::Refused;
    }
    if (!(flags & kDriveMasterPasswordSet)) return Outcome::NoMaster;

    ClearTextScreen();
    fieldWidth_ = WidthOf(StringId::EnterMasterPassword, kNarrowestMessage);
    field_ = DrawPasswordBox(title_, fieldWidth_);
    for (; tries_ < kAllTries; ++tries_) {
      const auto state = ReadStatus();
      if (!state) return Outcome::Refused;
      if (*state & kDriveAttemptsExpired) return Expired();
      ShowPasswordMessage(width(), IdOf(StringId::EnterMasterPassword), Above(field_), false);
      if (ReadPasswordText(text_, field_) == EFI_ABORTED) return Outcome::Refused;
      if (!EFI_ERROR(CheckDrivePassword(text_, entry_, DRIVE_PASSWORD_CONTROL::Master))) {
        return Outcome::Unlocked;
      }
      if (tries_ + 1 < kAllTries) {
        ShowPasswordMessage(kNarrowestMessage, IdOf(StringId::InvalidPassword), field_, true);
      }
    }
    return Outcome::Refused;
  }

  Outcome Expired() {
    ClearTextScreen();
    fieldWidth_ = WidthOf(StringId::DriveAttemptsExpired);
    field_ = DrawPasswordBox(title_, fieldWidth_);
    ShowPasswordMessage(fieldWidth_, IdOf(StringId::DriveAttemptsExpired), field_, true);
    return Outcome::Expired;
  }

  std::optional<uint16_t> ReadStatus() {
    uint16_t state = 0;
    if (EFI_ERROR(entry_.interface->ReturnSecurityStatus(entry_.interface, &state))) {
      return std::nullopt;
    }
    return state;
  }

  size_t width() const { return fieldWidth_; }

  EFI_STRING_ID title_;
  HDD_SECURITY_ENTRY& entry_;
  FieldPosition field_;
  size_t fieldWidth_ = 0;
  size_t tries_ = 0;
  std::array<char16_t, kPasswordCharacters + 1> text_{};
};

void ClearAfterPrompt() {
  if (!gST->ConOut) return;
  ClearTextScreen();
  gST->ConOut->SetAttribute(gST->ConOut, kClearedAttribute);
}

}  // namespace

void PromptHddPasswordAtBoot(EFI_STRING_ID title, HDD_SECURITY_ENTRY& entry) {
  DispatchHookWithArgs(HOOK_POLL_HOTKEYS, nullptr, nullptr);
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  SignalEventByGuid(kDrivePromptStarts);

  if (DrivePrompt(title, entry).Run() == Outcome::Refused) {
    ClearTextScreen();
    const FieldPosition field = DrawPasswordBox(title, WidthOf(StringId::DriveStaysLocked));
    ShowPasswordMessage(WidthOf(StringId::DriveStaysLocked), IdOf(StringId::DriveStaysLocked),
                        field, true);
    ReportStatusCodeEx(kMajorError | EFI_ERROR_CODE, kDriveStaysLockedCode);
  }
  SignalEventByGuid(kDrivePromptEnds);
  ClearAfterPrompt();
}

}  // namespace qx
