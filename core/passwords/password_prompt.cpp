#include "core/passwords/password_prompt.h"

#include <algorithm>

#include "core/console/graphics_screen.h"
#include "core/console/text_drawing.h"
#include "core/console/text_layout.h"
#include "core/console/text_mode.h"
#include "core/console/text_screen.h"
#include "core/hooks/hook_table.h"
#include "core/post/post_override.h"
#include "core/strings/hii_strings.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/board/key_code_reader.h"

namespace qx {
namespace {

constexpr uint8_t kBoxAttribute = EFI_TEXT_ATTR(EFI_WHITE, EFI_BLUE);
constexpr uint8_t kFieldAttribute = EFI_TEXT_ATTR(EFI_BLUE, EFI_LIGHTGRAY);
constexpr size_t kFieldMargin = 4;  // Two cells of box on each side of the field.
constexpr size_t kTitleMargin = 6;
constexpr size_t kScreenMargin = 2;
constexpr size_t kRowsAroundTitle = 4;
constexpr size_t kTitleIndent = 2;

// The console's mode is to match the text screen, or the text screen falls back to 80 x 24.
void MatchConsoleToTextScreen() {
  const auto size = QueryConsoleSize();
  if (!size) return SetTextScreenSize(kFallbackTextSize);
  if (*size != TextScreenSize()) SelectTextModeBySize();
}

void FlushRows(size_t first, size_t last) {
  MarkRowsDirty(first, std::min(last, gTextRows - 1));
  FlushScreen();
}

void ShowCursorAt(size_t column, size_t row) {
  if (!gST->ConOut) return;
  gST->ConOut->SetCursorPosition(gST->ConOut, column, row);
  gST->ConOut->EnableCursor(gST->ConOut, true);
}

void WaitForEnter() {
  if (!gST->ConIn) return;
  for (EFI_INPUT_KEY key{};;) {
    if (!EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key)) &&
        key.UnicodeChar == CHAR_CARRIAGE_RETURN) {
      return;
    }
  }
}

void ResetInput() {
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
}

void EchoField(size_t length, size_t maximum, FieldPosition at) {
  std::u16string echo(length, u'*');
  echo.resize(maximum, u' ');
  DrawStringAt(at.column, at.row, echo, kFieldAttribute);
  FlushRows(at.row, at.row);
  ShowCursorAt(at.column + std::min(length, maximum - 1), at.row);
}

// On the top edge, with a blank on either side to keep it off the line.
void DrawTitle(const TextRect& box, std::u16string_view text, size_t lines) {
  if (text.empty()) return;
  const size_t width = box.width - 3;
  const auto wrapped = WrapTextLines(text, width);
  for (size_t i = 0; i < std::min(lines, wrapped.size()); ++i) {
    const size_t row = box.top + i;
    if (i == 0) {
      DrawStringAt(box.left + kTitleIndent - 1, row, u" ", kKeepAttribute);
      const size_t end = box.left + kTitleIndent + WidthInCells(wrapped[i]);
      if (end < box.left + box.width - 1) DrawStringAt(end, row, u" ", kKeepAttribute);
    }
    DrawStringAt(box.left + kTitleIndent, row, wrapped[i], kKeepAttribute);
  }
}

}  // namespace

FieldPosition DrawPasswordBox(EFI_STRING_ID title, size_t fieldWidth) {
  FieldPosition at;
  if (auto* postOverride = LocatePostOverride()) {
    postOverride->DrawPasswordBox(title, fieldWidth, &at.column, &at.row);
    return at;
  }

  SetConsoleMode(EfiConsoleControlScreenText);
  MatchConsoleToTextScreen();
  ClearGraphicsScreen();
  // The pixels are gone, whatever the copy of the screen says.
  ForgetScreenContents();
  FlushScreen();

  const std::u16string text = title == kNoTitle ? u"" : HiiText(gOwnHiiHandle, title);
  size_t width = std::max(fieldWidth + kFieldMargin, WidthInCells(text) + kTitleMargin);
  size_t titleLines = 1;
  const size_t widest = gTextColumns - kScreenMargin;
  if (width >= widest) {
    titleLines = (width + widest - 1) / widest;
    width = widest;
  }

  const TextRect box{(gTextColumns - width - kScreenMargin) / 2, (gTextRows - 5) / 2, width,
                     titleLines + kRowsAroundTitle};
  FillTextRegion(box, kBoxAttribute);
  DrawBox(box);
  DrawTitle(box, text, titleLines);
  FlushRows(box.top, box.top + box.height - 1);
  return {(gTextColumns - width) / 2 + 1, box.top + titleLines + 1};
}

void ShowPasswordMessage(size_t width, EFI_STRING_ID message, FieldPosition at, bool waitForEnter) {
  if (auto* postOverride = LocatePostOverride()) {
    postOverride->ShowPasswordMessage(width, message, at.column, at.row, waitForEnter);
    return;
  }
  const std::u16string text = HiiText(gOwnHiiHandle, message);
  FillTextRegion({at.column, at.row, width, 1}, kBoxAttribute);
  DrawStringAt(at.column, at.row, text, kBoxAttribute);
  FlushRows(at.row, at.row);
  if (!waitForEnter) return;
  WaitForEnter();
  DrawStringAt(at.column, at.row, std::u16string(WidthInCells(text), u' '), kBoxAttribute);
  FlushRows(at.row, at.row);
}

EFI_STATUS ReadPasswordText(std::span<char16_t> text, FieldPosition at) {
  std::ranges::fill(text, u'\0');
  if (text.size() < 2) return EFI_INVALID_PARAMETER;
  const size_t maximum = text.size() - 1;
  if (auto* postOverride = LocatePostOverride()) {
    return postOverride->ReadPasswordText(text.data(), maximum, at.column, at.row, nullptr);
  }
  auto* reader = HandleProtocol<KEY_CODE_READER_PROTOCOL>(gST->ConsoleInHandle);
  if (!reader) return EFI_NOT_READY;

  size_t length = 0;
  EchoField(length, maximum, at);
  for (;;) {
    KEY_RECORD key;
    if (EFI_ERROR(reader->ReadKey(reader, &key)) || IsModifierAlone(key)) continue;
    if (key.scanCode == SCAN_ESC && key.character == 0) {
      ResetInput();
      std::ranges::fill(text, u'\0');
      return EFI_ABORTED;
    }
    if (key.scanCode == SCAN_NULL && key.character == 0) {
      DispatchHook(HOOK_KEY_REFUSED);
    } else if (key.character == CHAR_BACKSPACE) {
      if (length > 0) text[--length] = u'\0';
    } else if (key.character == CHAR_CARRIAGE_RETURN) {
      ResetInput();
      return EFI_SUCCESS;
    } else if (IsPrintableAscii(key.character) && length < maximum) {
      text[length++] = key.character;
    }
    EchoField(length, maximum, at);
  }
}

}  // namespace qx
