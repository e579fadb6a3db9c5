// Another driver's forms, shown through the platform's form browser: installs a package list with
// one form, of a question kept in a variable of its own and of an action that asks the browser to
// leave the form; calls SendForm twice, and reports on the debug console what each call returned
// and what the variable then held.
#include "runtime/byte_writer.h"
#include "runtime/debug.h"
#include "runtime/services.h"
#include "runtime/variable.h"
#include "tests/host/support/ifr_writer.h"
#include "uefi/form_browser2.h"
#include "uefi/hii_config_access.h"
#include "uefi/hii_database.h"

namespace qx {
namespace {

using ifr::Op;

constexpr EFI_GUID kLampFormSet = "6A1E43C2-97B5-4F0D-8E2A-5C7D19B3F046"_guid;
constexpr VariableId kLampVariable{u"LampSettings", kLampFormSet};
constexpr EFI_VARSTORE_ID kLampStore = 1;
constexpr EFI_QUESTION_ID kNightLight = 0x100;
constexpr uint16_t kNightLightOffset = 0;
constexpr EFI_QUESTION_ID kLeave = 0x101;
constexpr EFI_VARSTORE_ID kNoStore = 0;
constexpr uint16_t kNoOffset = 0xFFFF;
constexpr int kRounds = 2;

enum Label : EFI_STRING_ID {
  LanguageName = 1,
  FormSetTitle,
  FormSetHelp,
  FormTitle,
  NightLightPrompt,
  NightLightHelp,
  LeavePrompt,
  LeaveHelp,
};
const char16_t* const kLabels[] = {u"English",
                                   u"Lamp Controller",
                                   u"The lamp's own settings",
                                   u"Lamp Settings",
                                   u"Night Light",
                                   u"Dims the lamp at night",
                                   u"Leave the Lamp Settings",
                                   u"Asks the browser to leave this form"};

constexpr uint8_t kStringBlock = 0x14;
constexpr uint8_t kEndBlock = 0x00;
constexpr size_t kLanguageWindowBytes = 32;
constexpr size_t kPackageHeaderBytes = 4;
constexpr std::string_view kLanguage = "en-US";

Bytes StringsPackage() {
  const size_t headerSize =
      kPackageHeaderBytes + 8 + kLanguageWindowBytes + 2 + kLanguage.size() + 1;
  ByteWriter body;
  body.U32(headerSize).U32(headerSize).Zeros(kLanguageWindowBytes).U16(LanguageName);
  body.AsciiString(kLanguage);
  for (const char16_t* label : kLabels) body.U8(kStringBlock).Utf16String(label);
  body.U8(kEndBlock);
  const Bytes strings = body.Take();
  const uint32_t length = kPackageHeaderBytes + strings.size();
  return ByteWriter().U32(length | uint32_t{EFI_HII_PACKAGE_STRINGS} << 24).Append(strings).Take();
}

Bytes FormsPackage() {
  constexpr uint32_t kStoredAttributes = kStoredBootVariable;
  const ifr::Ifr formSet = Op(EFI_IFR_FORM_SET_OP, kLampFormSet, EFI_STRING_ID{FormSetTitle},
                              EFI_STRING_ID{FormSetHelp}, uint8_t{1},
                              EFI_HII_PLATFORM_SETUP_FORMSET_GUID)(
      Op(EFI_IFR_VARSTORE_EFI_OP, kLampStore, kLampFormSet, kStoredAttributes,
         uint16_t{sizeof(uint8_t)}, std::string_view("LampSettings")),
      Op(EFI_IFR_FORM_OP, EFI_FORM_ID{1}, EFI_STRING_ID{FormTitle})(
          Op(EFI_IFR_CHECKBOX_OP, EFI_STRING_ID{NightLightPrompt}, EFI_STRING_ID{NightLightHelp},
             kNightLight, kLampStore, kNightLightOffset, uint8_t{0}, uint8_t{0}),
          Op(EFI_IFR_ACTION_OP, EFI_STRING_ID{LeavePrompt}, EFI_STRING_ID{LeaveHelp}, kLeave,
             kNoStore, kNoOffset, EFI_IFR_FLAG_CALLBACK, EFI_STRING_ID{0})));
  return ifr::FormsPackage(formSet);
}

EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t*,
                                const char16_t** progress, char16_t**) {
  if (progress) *progress = nullptr;
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t*,
                              const char16_t** progress) {
  if (progress) *progress = nullptr;
  return EFI_NOT_FOUND;
}

// The action asks to leave the form without its changes.
EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action,
                           EFI_QUESTION_ID question, uint8_t, EFI_IFR_TYPE_VALUE*,
                           EFI_BROWSER_ACTION_REQUEST* request) {
  if (question != kLeave || action != EFI_BROWSER_ACTION_CHANGED || !request) {
    return EFI_UNSUPPORTED;
  }
  DebugPrint("send_form leaving\n");
  *request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
  return EFI_SUCCESS;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gLampAccess{ExtractConfig, RouteConfig, Callback};

uint32_t NightLight() {
  const auto value = GetEfiVariable<uint8_t>(kLampVariable);
  return value ? *value : 0xFF;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  Bytes packages = StringsPackage();
  const Bytes forms = FormsPackage();
  packages.insert(packages.end(), forms.begin(), forms.end());
  const Bytes list = ifr::PackageList(packages, kLampFormSet);
  EFI_HII_HANDLE handle = nullptr;
  if (!database || !browser || EFI_ERROR(InstallProtocol(image, gLampAccess)) ||
      EFI_ERROR(database->NewPackageList(database, list.data(), image, &handle))) {
    DebugPrint("send_form cannot start\n");
    return EFI_NOT_FOUND;
  }
  if (!GetEfiVariable<uint8_t>(kLampVariable)) {
    WriteVariable(kLampVariable, kStoredBootVariable, BytesOf(uint8_t{0}));
  }
  for (int round = 1; round <= kRounds; ++round) {
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
    const EFI_STATUS status =
        browser->SendForm(browser, &handle, 1, &kLampFormSet, 0, nullptr, &request);
    DebugPrint("send_form round=%d status=%r request=%u night_light=%u\n", round, status,
               static_cast<uint32_t>(request), NightLight());
  }
  database->RemovePackageList(database, handle);
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
