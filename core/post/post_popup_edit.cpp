// The POST services' edit box: fields of limited length, one per row in a popup, each checked
// against its character class. Enter on the last field accepts them all; Escape leaves the caller's
// texts as they were.
#include <algorithm>

#include "core/console/color_scheme.h"
#include "core/console/text_drawing.h"
#include "core/console/text_layout.h"
#include "core/hooks/hook_table.h"
#include "core/post/post_dialogs.h"
#include "core/strings/hii_strings.h"
#include "forms/popups/popup_edit.h"
#include "runtime/event.h"
#include "runtime/services.h"
#include "runtime/text.h"

namespace qx {
namespace {

constexpr uint8_t kFocused = EFI_TEXT_ATTR(EFI_WHITE, EFI_BLACK);
constexpr size_t kPromptGap = 2;
constexpr size_t kFieldMargin = 12;
constexpr size_t kTitleMargin = 8;
constexpr size_t kNarrowFieldOffset = 6;
constexpr size_t kScreenMargin = 2;

bool IsLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// An edit box drawn as a field of the dialog: its prompt, and its text between brackets.
class POST_EDIT_FIELD : public UI_POPUP_EDIT {
 public:
  void Place(size_t column, size_t row) {
    column_ = static_cast<uint16_t>(column);
    row_ = static_cast<uint16_t>(row);
  }

  EFI_STATUS Draw() override {
    const uint8_t attribute = focus_ ? kFocused : Attribute();
    if (title_) {
      const size_t width = WidthInCells(*title_);
      DrawStringAt(column_ - std::min<size_t>(column_, width + kPromptGap), row_, *title_,
                   attribute);
    }
    DrawStringAt(column_, row_, u"[", attribute);
    DrawStringAt(column_ + 1, row_, std::u16string(maximum_, u' '),
                 focus_ ? foreground_ : Attribute());
    DrawStringAt(column_ + maximum_ + 1, row_, u"]", attribute);
    const std::u16string shown = masked_ ? std::u16string(text_.size(), kMaskCharacter) : text_;
    DrawStringAt(column_ + 1, row_, shown, attribute);
    cursor_ = {column_ + 1 + WidthInCells(shown), row_};
    MarkRowsDirty(row_, row_);
    return EFI_SUCCESS;
  }
};

struct EDIT_DIALOG {
  UI_POPUP popup;
  std::vector<PoolObject<POST_EDIT_FIELD>> fields;
  size_t fieldOffset = 0;
};

bool PassesClass(const POPUP_EDIT_ITEM& item, uint16_t index, char16_t c,
                 const std::u16string& text, POPUP_EDIT_CHECK check) {
  switch (item.characterClass) {
    case EDIT_CHARACTER_CLASS::Digits: return IsDigit(c);
    case EDIT_CHARACTER_CLASS::Letters: return IsLetter(c);
    case EDIT_CHARACTER_CLASS::LettersAndDigits: return IsLetter(c) || IsDigit(c);
    case EDIT_CHARACTER_CLASS::Checked: return check && check(index, c, text.c_str());
    default: return true;
  }
}

EFI_STATUS MakeFields(EFI_HII_HANDLE strings, std::span<const POPUP_EDIT_ITEM> items,
                      EDIT_DIALOG& dialog) {
  for (const POPUP_EDIT_ITEM& item : items) {
    if (!item.text || item.maximumLength == 0) return EFI_INVALID_PARAMETER;
    auto field = NewPoolObject<POST_EDIT_FIELD>();
    if (!field) return EFI_OUT_OF_RESOURCES;
    field->SetText(item.text);
    field->SetMasked(item.masked);
    const EFI_STATUS status = field->Initialize(
        MakeSyntheticControl(strings, MakeStringOpcode(item.prompt, item.maximumLength)));
    if (EFI_ERROR(status)) return status;
    dialog.fields.push_back(std::move(field));
  }
  return EFI_SUCCESS;
}

EFI_STATUS LayOut(EDIT_DIALOG& dialog) {
  size_t prompts = 0;
  size_t longest = 0;
  for (const auto& field : dialog.fields) {
    prompts = std::max(prompts, field->Title() ? WidthInCells(*field->Title()) : 0);
    longest = std::max<size_t>(longest, field->Maximum());
  }
  const size_t title = WidthInCells(dialog.popup.Title().value_or(u""));
  size_t width = prompts + longest + kFieldMargin;
  dialog.fieldOffset = prompts + kNarrowFieldOffset;
  if (title + kTitleMargin > width) {
    width = title + kTitleMargin;
    dialog.fieldOffset = prompts + (width - longest - prompts - 2) / 2;
  }
  const size_t height = dialog.fields.size() + 2;
  if (width > gTextColumns - kScreenMargin || height > gTextRows - kScreenMargin) {
    return EFI_UNSUPPORTED;
  }
  return dialog.popup.SetDimensions(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
}

void DrawDialog(EDIT_DIALOG& dialog, size_t focus) {
  UI_POPUP& popup = dialog.popup;
  popup.Draw();
  for (size_t i = 0; i < dialog.fields.size(); ++i) {
    POST_EDIT_FIELD& field = *dialog.fields[i];
    field.Place(popup.Column() + dialog.fieldOffset, popup.Row() + 1 + i);
    field.SetFocus(i == focus);
    field.Draw();
  }
  MarkRowsDirty(popup.Row() > 2 ? popup.Row() - 2 : 0, popup.Row() + popup.Height());
  FlushScreen();
  // The flush hides the cursor; it stands behind the text of the field with the focus.
  auto* console = gST->ConOut;
  const POST_EDIT_FIELD& field = *dialog.fields[focus];
  console->SetAttribute(console, popup.Background() | popup.Foreground());
  console->SetCursorPosition(console, field.Cursor().column, field.Cursor().row);
  console->EnableCursor(console, field.Text().size() <= field.Maximum());
}

enum class EditEnd { Accepted, Cancelled };

EditEnd RunEditLoop(EDIT_DIALOG& dialog, std::span<const POPUP_EDIT_ITEM> items,
                    POPUP_EDIT_CHECK check) {
  UI_INPUT_ACTION source;
  const size_t last = dialog.fields.size() - 1;
  size_t focus = 0;
  for (;;) {
    source.ClearAction();
    DrawDialog(dialog, focus);
    if (EFI_ERROR(source.GetAction()) || !source.HasKey()) continue;
    const KEY_RECORD key = source.Action().key;
    const KEY_ACTION action = MapKeyToAction(key);
    switch (action) {
      case KEY_ACTION::Up: focus -= focus > 0; break;
      case KEY_ACTION::Down:
      case KEY_ACTION::Tab: focus += focus < last; break;
      case KEY_ACTION::Escape: return EditEnd::Cancelled;
      case KEY_ACTION::Home: focus = 0; break;
      case KEY_ACTION::End: focus = last; break;
      default: break;
    }
    // Only what would join the text is checked.
    const bool addsCharacter = key.character != 0 && action != KEY_ACTION::Enter &&
                               action != KEY_ACTION::Tab && action != KEY_ACTION::Backspace;
    POST_EDIT_FIELD& field = *dialog.fields[focus];
    if (addsCharacter && !PassesClass(items[focus], static_cast<uint16_t>(focus), key.character,
                                      field.Text(), check)) {
      continue;
    }
    field.HandleAction(source);
    if (action == KEY_ACTION::Enter) {
      if (focus == last) return EditEnd::Accepted;
      ++focus;
    }
  }
}

void NoChange(void*, UI_OBJECT&, void*) {}

}  // namespace

EFI_STATUS EFIAPI BuiltInPopupEdit(EFI_HII_HANDLE strings, EFI_STRING_ID title,
                                   POPUP_EDIT_ITEM* items, uint8_t count, POPUP_EDIT_CHECK check) {
  if (!strings) return EFI_UNSUPPORTED;
  if (!items || count == 0) return EFI_INVALID_PARAMETER;
  const auto dialog = NewPoolObject<EDIT_DIALOG>();
  if (!dialog) return EFI_OUT_OF_RESOURCES;
  const ScopedApplicationTpl applicationTpl;

  UI_POPUP& popup = dialog->popup;
  const COLOR_SCHEME colours = GetColorScheme();
  popup.SetAttributes(colours.popupForeground, colours.popupBackground);
  popup.SetOutline(true);
  popup.SetTextBoxLayout(true);
  popup.SetTitle(HiiStringOrNone(strings, title));
  if (!popup.Title()) return EFI_UNSUPPORTED;

  const std::span<POPUP_EDIT_ITEM> fields(items, count);
  if (const EFI_STATUS status = MakeFields(strings, fields, *dialog); EFI_ERROR(status)) {
    return status;
  }
  for (const auto& field : dialog->fields) field->SetCallback(nullptr, NoChange, nullptr);
  if (const EFI_STATUS status = LayOut(*dialog); EFI_ERROR(status)) return status;

  auto* console = gST->ConOut;
  const bool cursorWasVisible = console->Mode && console->Mode->CursorVisible;
  const EditEnd end = RunEditLoop(*dialog, fields, check);
  console->EnableCursor(console, cursorWasVisible);
  if (end == EditEnd::Cancelled) return EFI_ABORTED;
  for (size_t i = 0; i < fields.size(); ++i) {
    CopyText({fields[i].text, fields[i].maximumLength + 1u}, dialog->fields[i]->Text());
  }
  return EFI_SUCCESS;
}

}  // namespace qx
