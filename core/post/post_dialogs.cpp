#include "core/post/post_dialogs.h"

#include <algorithm>

#include "core/console/graphics_screen.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "forms/popups/message_box.h"
#include "runtime/key_action.h"
#include "runtime/services.h"
#include "runtime/text.h"

namespace qx {
namespace {

constexpr size_t kMostCustomButtons = 4;

// Each kind of dialog writes its texts over the two strings that its first call added.
class KeptStrings {
 public:
  MESSAGE_BOX_RECORD Put(std::u16string_view title, std::u16string_view message) {
    title_ = Keep(title_, title);
    message_ = Keep(message_, message);
    return {title_, gOwnHiiHandle, message_};
  }

 private:
  static EFI_STRING_ID Keep(EFI_STRING_ID id, std::u16string_view text) {
    const EFI_STRING_ID kept = PutStringAllLanguages(gOwnHiiHandle, id, std::u16string(text));
    return kept == kInvalidStringId ? kNewStringId : kept;
  }

  EFI_STRING_ID title_ = kNewStringId;
  EFI_STRING_ID message_ = kNewStringId;
};

KEY_RECORD KeyOf(const KEY_RECORD& key) {
  return {key.scanCode, key.character, key.shiftState};
}

// The graphics behind a box on the text power-on screen, which the box would leave in pieces.
class SavedGraphics {
 public:
  SavedGraphics() {
    if (gPostStage != POST_STAGE::TextScreen || !gGraphicsOutput) return;
    const PixelSize size = GetGraphicsResolution();
    if (auto picture = ReadScreenRect({0, 0, size.width, size.height})) {
      picture_.emplace(std::move(*picture));
    }
  }
  SavedGraphics(const SavedGraphics&) = delete;
  ~SavedGraphics() {
    if (picture_) WriteScreenRect(picture_->View());
  }

 private:
  std::optional<Picture> picture_;
};

// The latest text box; a timer takes away only the box that it was set for.
struct TEXT_BOX {
  PoolObject<UI_MESSAGE_BOX> box;
  uintptr_t serial = 0;
};
TEXT_BOX gTextBox;

void EFIAPI OnTextBoxTimer(EFI_EVENT event, void* serial) {
  if (gTextBox.serial == reinterpret_cast<uintptr_t>(serial)) gTextBox.box.reset();
  gBS->CloseEvent(event);
}

std::vector<PoolObject<UI_MESSAGE_BOX>> gProgressDialogs;

UI_MESSAGE_BOX* FindProgressDialog(void* const* dialog) {
  if (!dialog) return nullptr;
  const auto found =
      std::ranges::find_if(gProgressDialogs, [&](const auto& box) { return box.get() == *dialog; });
  return found == gProgressDialogs.end() ? nullptr : found->get();
}

EFI_STATUS OpenProgressDialog(const char16_t* title, const char16_t* text, const char16_t* legend,
                              void** dialog) {
  auto box = NewPoolObject<UI_MESSAGE_BOX>();
  if (!box || !dialog) return EFI_UNSUPPORTED;
  const EFI_STRING_ID titleId = PutStringAllLanguages(
      gOwnHiiHandle, IdOf(StringId::ProgressDialogTitle), std::u16string(TextOrEmpty(title)));
  const EFI_STRING_ID textId = PutStringAllLanguages(
      gOwnHiiHandle, IdOf(StringId::ProgressDialogText), std::u16string(TextOrEmpty(text)));
  if (legend) box->SetLegend(legend);
  box->KeepScreenBehind();
  if (const EFI_STATUS status = box->Initialize({titleId, gOwnHiiHandle, textId});
      EFI_ERROR(status)) {
    return status;
  }
  box->SetProgress(0);
  box->SetType(static_cast<uint8_t>(MESSAGE_BOX_TYPE::Progress));
  box->Draw();
  FlushScreen();
  *dialog = box.get();
  gProgressDialogs.push_back(std::move(box));
  return EFI_SUCCESS;
}

EFI_STATUS UpdateProgressDialog(const char16_t* text, size_t value, void** dialog,
                                KEY_RECORD* key) {
  UI_MESSAGE_BOX* box = FindProgressDialog(dialog);
  if (!box) return EFI_UNSUPPORTED;
  box->SetProgress(value);
  // The new text takes the place of the title, under which the text of the opening stays.
  if (text) {
    box->ReplaceTitle(PutStringAllLanguages(gOwnHiiHandle, IdOf(StringId::ProgressDialogTitle),
                                            std::u16string(text)));
  }
  box->Draw();
  FlushScreen();
  UI_INPUT_ACTION source;
  if (!EFI_ERROR(source.GetAction()) && source.HasKey() && key) *key = KeyOf(source.Action().key);
  return EFI_SUCCESS;
}

void CloseProgressDialog(void** dialog) {
  UI_MESSAGE_BOX* box = FindProgressDialog(dialog);
  if (!box) return;
  std::erase_if(gProgressDialogs, [&](const auto& open) { return open.get() == box; });
  *dialog = nullptr;
}

EFI_STATUS CheckMessageBoxExArguments(const char16_t* title, const char16_t* message,
                                      MESSAGE_BOX_TYPE type, const EFI_STRING_ID* buttons,
                                      uint16_t buttonCount, const KEY_RECORD* keys,
                                      uint16_t keyCount) {
  const bool custom = type == MESSAGE_BOX_TYPE::CustomButtons;
  if (!title || !message || (custom && !buttons) || (buttonCount != 0 && !buttons) ||
      (keyCount != 0 && !keys)) {
    return EFI_INVALID_PARAMETER;
  }
  return custom && buttonCount > kMostCustomButtons ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

// One turn of the extended box's loop. True when a key ends it without a choice.
bool RunMessageBoxTurn(UI_MESSAGE_BOX& box, UI_INPUT_ACTION& source,
                       std::span<const KEY_RECORD> keys, KEY_RECORD* key) {
  source.ClearAction();
  box.Draw();
  if (EFI_ERROR(source.GetAction())) return false;
  const bool isKey = source.HasKey();
  const KEY_RECORD pressed = source.Action().key;
  box.HandleAction(source);
  FlushScreen();
  if (!isKey) return false;
  if (keys.empty()) return box.Buttons() == MESSAGE_BOX_TYPE::NoButtons;
  const bool listed = std::ranges::any_of(
      keys, [&](const KEY_RECORD& wanted) { return MatchesKey(pressed, wanted); });
  if (listed && key) *key = KeyOf(pressed);
  return listed;
}

}  // namespace

EFI_STATUS EFIAPI BuiltInMessageBox(const char16_t* title, const char16_t* message,
                                    MESSAGE_BOX_TYPE type, uint8_t* result) {
  static KeptStrings strings;
  const SavedGraphics graphics;
  // The caller goes on with the screen as it was.
  SavedTextScreen behind = SaveTextScreen();
  const uint8_t choice = ShowQueryMessageBox(strings.Put(TextOrEmpty(title), TextOrEmpty(message)),
                                             static_cast<uint8_t>(type));
  RestoreTextScreen(std::move(behind));
  if (result) *result = choice;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI BuiltInMessageBoxEx(const char16_t* title, const char16_t* message,
                                      const char16_t* legend, uint32_t flags, MESSAGE_BOX_TYPE type,
                                      const EFI_STRING_ID* buttons, uint16_t buttonCount,
                                      const KEY_RECORD* keys, uint16_t keyCount, uint8_t* choice,
                                      KEY_RECORD* key) {
  static KeptStrings strings;
  if (const EFI_STATUS status =
          CheckMessageBoxExArguments(title, message, type, buttons, buttonCount, keys, keyCount);
      EFI_ERROR(status)) {
    return status;
  }
  const MESSAGE_BOX_RECORD record = strings.Put(title, message);
  const auto box = NewPoolObject<UI_MESSAGE_BOX>();
  if (!box) return EFI_OUT_OF_RESOURCES;
  box->SetFlags(flags & ~kMessageBoxClearsScreen);
  if (legend) box->SetLegend(legend);
  if (buttons) box->SetCustomButtons({buttons, buttons + buttonCount});
  box->KeepScreenBehind();
  const EFI_STATUS status = box->Initialize(record);
  if (EFI_ERROR(status)) return status;
  box->SetType(static_cast<uint8_t>(type));

  uint8_t chosen = kNoButton;
  CONTROL_CHANGE_RECORD change{.kind = CONTROL_CHANGE_RECORD::Kind::Choice};
  box->SetCallback(&chosen, OnMessageBoxChoice, &change);
  if (flags & kMessageBoxClearsScreen) ClearTextScreen();
  UI_INPUT_ACTION source;
  const std::span<const KEY_RECORD> keyList(keys, keys ? keyCount : 0);
  while (chosen == kNoButton) {
    if (RunMessageBoxTurn(*box, source, keyList, key)) return status;
  }
  if (choice) *choice = chosen;
  return status;
}

EFI_STATUS EFIAPI BuiltInShowTextBox(const char16_t* title, const char16_t* text, size_t seconds,
                                     EFI_EVENT* timer) {
  static KeptStrings strings;
  const MESSAGE_BOX_RECORD record = strings.Put(TextOrEmpty(title), TextOrEmpty(text));
  gTextBox.box.reset();
  const uintptr_t serial = ++gTextBox.serial;
  auto box = NewPoolObject<UI_MESSAGE_BOX>();
  if (!box) return EFI_OUT_OF_RESOURCES;
  // The box leaves no trace when its time is up.
  box->KeepScreenBehind();
  if (const EFI_STATUS status = box->Initialize(record); EFI_ERROR(status)) return status;
  box->SetType(static_cast<uint8_t>(MESSAGE_BOX_TYPE::NoButtons));
  box->Draw();
  gTextBox.box = std::move(box);
  if (seconds == 0) return EFI_SUCCESS;

  auto event = CreateTimerEvent(TimerRelative, Seconds(seconds), OnTextBoxTimer,
                                reinterpret_cast<void*>(serial));
  if (!event) return event.Status();
  const EFI_EVENT made = event->Release();
  if (timer) *timer = made;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI BuiltInDialog(DIALOG_OPERATION operation, const char16_t* title,
                                const char16_t* text, const char16_t* legend, size_t value,
                                void** dialog, KEY_RECORD* key) {
  switch (operation) {
    case DIALOG_OPERATION::Open: return OpenProgressDialog(title, text, legend, dialog);
    case DIALOG_OPERATION::Update: return UpdateProgressDialog(text, value, dialog, key);
    case DIALOG_OPERATION::Close: CloseProgressDialog(dialog); return EFI_SUCCESS;
    default: return EFI_SUCCESS;
  }
}

}  // namespace qx
