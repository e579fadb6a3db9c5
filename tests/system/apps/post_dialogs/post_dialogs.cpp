// Calls the dialogs of the POST services protocol, as another module would, and reports on the
// debug console what each one answered. The system test answers them with keys.
#include <string>
#include <vector>

#include "runtime/byte_writer.h"
#include "runtime/debug.h"
#include "runtime/services.h"
#include "uefi/board/post_services.h"
#include "uefi/hii_database.h"

namespace qx {
namespace {

constexpr EFI_GUID kStringsGuid = "2B6F0E3A-8C41-4D7E-9A15-3F60C2D8B9E4"_guid;
constexpr uint8_t kStringBlock = 0x14;
constexpr uint8_t kEndBlock = 0x00;
constexpr size_t kLanguageWindowBytes = 32;
constexpr size_t kPackageHeaderBytes = 4;
constexpr uint64_t kUpdatePause = 100'000;

// The menu's and the edit box's labels, with the ids from 2 on; 1 is the language's name.
enum Label : EFI_STRING_ID {
  LanguageName = 1,
  MenuTitle,
  BootFromDisk,
  EnterSetup,
  Greyed,
  ShutDown,
  EditTitle,
  NamePrompt,
  PinPrompt,
};
const char16_t* const kLabels[] = {u"English",     u"Start",  u"Boot from disk",
                                   u"Enter setup", u"Greyed", u"Shut down",
                                   u"Owner",       u"Name",   u"PIN code"};

uint32_t PackageHeader(size_t length, uint8_t type) {
  return static_cast<uint32_t>(length) | uint32_t{type} << 24;
}

// One string package in English, inside a package list.
Bytes MakeStrings() {
  constexpr std::string_view kLanguage = "en-US";
  const size_t headerSize =
      kPackageHeaderBytes + 8 + kLanguageWindowBytes + 2 + kLanguage.size() + 1;
  ByteWriter body;
  body.U32(headerSize).U32(headerSize).Zeros(kLanguageWindowBytes).U16(LanguageName);
  body.AsciiString(kLanguage);
  for (const char16_t* label : kLabels) body.U8(kStringBlock).Utf16String(label);
  body.U8(kEndBlock);
  const Bytes strings = body.Take();

  ByteWriter list;
  const size_t packagesSize = kPackageHeaderBytes + strings.size() + kPackageHeaderBytes;
  list.Record(kStringsGuid).U32(sizeof(EFI_HII_PACKAGE_LIST_HEADER) + packagesSize);
  list.U32(PackageHeader(kPackageHeaderBytes + strings.size(), EFI_HII_PACKAGE_STRINGS));
  list.Append(strings).U32(PackageHeader(kPackageHeaderBytes, EFI_HII_PACKAGE_END));
  return list.Take();
}

void ShowMessageBox(POST_SERVICES_PROTOCOL& post) {
  uint8_t answer = 0xEE;
  const EFI_STATUS status =
      post.MessageBox(u"Question", u"Shall the test go on?", MESSAGE_BOX_TYPE::YesNo, &answer);
  DebugPrint("dialogs messagebox %r %u\n", status, answer);
}

// The box closes by its timer; a key tells that it has been seen. It stays long enough to be read
// on a busy host.
constexpr uint32_t kTextBoxSeconds = 10;

void ShowTextBox(POST_SERVICES_PROTOCOL& post) {
  EFI_EVENT timer = nullptr;
  const EFI_STATUS status =
      post.ShowTextBox(u"Notice", u"This box closes by itself", kTextBoxSeconds, &timer);
  DebugPrint("dialogs textbox %r\n", status);
  size_t index = 0;
  gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
  EFI_INPUT_KEY key;
  gST->ConIn->ReadKeyStroke(gST->ConIn, &key);
}

void ShowProgress(POST_SERVICES_PROTOCOL& post) {
  void* dialog = nullptr;
  EFI_STATUS status = post.Dialog(DIALOG_OPERATION::Open, u"Updating", u"Erasing the flash",
                                  u"Do not switch off", 0, &dialog, nullptr);
  DebugPrint("dialogs open %r\n", status);
  KEY_RECORD key{};
  for (size_t percent = 10; percent <= 50; percent += 10) {
    post.Dialog(DIALOG_OPERATION::Update, nullptr, percent == 50 ? u"Writing the flash" : nullptr,
                nullptr, percent, &dialog, &key);
    gBS->Stall(kUpdatePause);
  }
  // It stands at 60% until a key is pressed, which each update waits for a moment.
  while (key.scanCode == 0 && key.character == 0 && !EFI_ERROR(status)) {
    status = post.Dialog(DIALOG_OPERATION::Update, nullptr, nullptr, nullptr, 60, &dialog, &key);
  }
  post.Dialog(DIALOG_OPERATION::Close, nullptr, nullptr, nullptr, 0, &dialog, nullptr);
  DebugPrint("dialogs progress %r key %x %x\n", status, key.scanCode, key.character);
}

void ShowPopupMenu(POST_SERVICES_PROTOCOL& post, EFI_HII_HANDLE strings) {
  POPUP_MENU_ITEM items[] = {
      {.text = BootFromDisk},
      {.text = EnterSetup},
      {.text = 0},
      {.text = Greyed, .kind = POPUP_ITEM_KIND::Unselectable},
      {.text = ShutDown},
  };
  uint16_t selection = 0;
  const EFI_STATUS status =
      post.PopupMenu(strings, MenuTitle, 0, items, std::size(items), &selection);
  DebugPrint("dialogs menu %r %u\n", status, selection);
}

void ShowPopupEdit(POST_SERVICES_PROTOCOL& post, EFI_HII_HANDLE strings) {
  char16_t name[11] = u"Ann";
  char16_t pin[5] = u"";
  POPUP_EDIT_ITEM items[] = {
      {NamePrompt, 10, EDIT_CHARACTER_CLASS::Letters, false, name},
      {PinPrompt, 4, EDIT_CHARACTER_CLASS::Digits, true, pin},
  };
  const EFI_STATUS status = post.PopupEdit(strings, EditTitle, items, std::size(items), nullptr);
  DebugPrint("dialogs edit %r %s %s\n", status, name, pin);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>();
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  const Bytes list = MakeStrings();
  EFI_HII_HANDLE strings = nullptr;
  if (!post || !database ||
      EFI_ERROR(database->NewPackageList(database, list.data(), image, &strings))) {
    DebugPrint("dialogs cannot start\n");
    return EFI_NOT_FOUND;
  }
  ShowMessageBox(*post);
  ShowTextBox(*post);
  ShowProgress(*post);
  ShowPopupMenu(*post, strings);
  ShowPopupEdit(*post, strings);
  DebugPrint("dialogs done\n");
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
