#include "tests/host/support/console.h"

#include <algorithm>

#include "runtime/pool.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "uefi/hii_font.h"

namespace qx::fake {
namespace {

using TextIn = EFI_SIMPLE_TEXT_INPUT_PROTOCOL;
using TextInEx = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;
using TextOut = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;
using Graphics = EFI_GRAPHICS_OUTPUT_PROTOCOL;

// The device exists before its protocol is announced, because whoever watches will use it at once.
template <typename Device>
Device& Plugged(void (*install)()) {
  static auto& device = Permanent<Device>();
  static bool installed;
  if (!std::exchange(installed, true)) install();
  return device;
}

bool KeyIsWaiting() {
  KeyboardDevice& keyboard = Keyboard();
  if (keyboard.waiting.empty() && keyboard.whenIdle) std::function(keyboard.whenIdle)();
  return !keyboard.waiting.empty();
}

template <typename Protocol>
EFI_STATUS EFIAPI ResetInput(Protocol*, BOOLEAN) {
  Keyboard().waiting.clear();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadKeyEx(TextInEx*, EFI_KEY_DATA* key) {
  if (!KeyIsWaiting()) return EFI_NOT_READY;
  *key = Keyboard().waiting.front();
  Keyboard().waiting.pop_front();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadKey(TextIn*, EFI_INPUT_KEY* key) {
  EFI_KEY_DATA data{};
  const EFI_STATUS status = ReadKeyEx(nullptr, &data);
  *key = data.Key;
  return status;
}

void EFIAPI CheckForKey(EFI_EVENT event, void*) {
  if (KeyIsWaiting()) gBS->SignalEvent(event);
}

void InstallKeyboard() {
  static TextIn input{ResetInput, ReadKey};
  static TextInEx inputEx{ResetInput, ReadKeyEx};
  gBS->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, CheckForKey, nullptr, &input.WaitForKey);
  inputEx.WaitForKeyEx = input.WaitForKey;
  gST->ConIn = &input;
  InstallProtocol(gST->ConsoleInHandle, inputEx);
  InstallProtocol(gST->ConsoleInHandle, input);
}

EFI_STATUS EFIAPI SetCursor(TextOut*, size_t column, size_t row) {
  TextDevice& text = TextConsole();
  if (row >= text.cells.size() || column >= text.cells[row].size()) return EFI_UNSUPPORTED;
  text.mode.CursorColumn = int32_t(column);
  text.mode.CursorRow = int32_t(row);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ClearText(TextOut* self) {
  TextDevice& text = TextConsole();
  const auto [columns, rows] = text.modes[text.mode.Mode];
  text.cells.assign(rows,
                    std::vector(columns, TextDevice::Cell{u' ', uint8_t(text.mode.Attribute)}));
  return SetCursor(self, 0, 0);
}

EFI_STATUS EFIAPI SetAttribute(TextOut*, size_t attribute) {
  TextConsole().mode.Attribute = int32_t(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ResetText(TextOut* self, BOOLEAN) {
  SetAttribute(self, EFI_LIGHTGRAY);
  return ClearText(self);
}

void LineFeed(TextDevice& text) {
  if (++text.mode.CursorRow < std::ssize(text.cells)) return;
  --text.mode.CursorRow;
  std::ranges::rotate(text.cells, text.cells.begin() + 1);
  std::ranges::fill(text.cells.back(), TextDevice::Cell{});
}

EFI_STATUS EFIAPI OutputString(TextOut*, const char16_t* characters) {
  TextDevice& text = TextConsole();
  int32_t& column = text.mode.CursorColumn;
  for (const char16_t character : std::u16string_view(characters)) {
    if (character == CHAR_CARRIAGE_RETURN) {
      column = 0;
    } else if (character == CHAR_LINEFEED) {
      LineFeed(text);
    } else if (character != NARROW_CHAR && character != WIDE_CHAR) {
      auto& row = text.cells[text.mode.CursorRow];
      row[column] = {character, uint8_t(text.mode.Attribute)};
      column += HasWideGlyph(character) ? 2 : 1;
      if (column < std::ssize(row)) continue;
      column = 0;
      LineFeed(text);
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TestString(TextOut*, const char16_t*) {
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI QueryText(TextOut*, size_t mode, size_t* columns, size_t* rows) {
  if (mode >= TextConsole().modes.size()) return EFI_UNSUPPORTED;
  *columns = TextConsole().modes[mode].columns;
  *rows = TextConsole().modes[mode].rows;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetTextMode(TextOut* self, size_t mode) {
  TextDevice& text = TextConsole();
  if (mode >= text.modes.size()) return EFI_UNSUPPORTED;
  text.mode.MaxMode = int32_t(text.modes.size());
  text.mode.Mode = int32_t(mode);
  return ClearText(self);
}

EFI_STATUS EFIAPI EnableCursor(TextOut*, BOOLEAN visible) {
  TextConsole().mode.CursorVisible = visible;
  return EFI_SUCCESS;
}

void InstallTextConsole() {
  static TextOut output{ResetText,    OutputString, TestString, QueryText,    SetTextMode,
                        SetAttribute, ClearText,    SetCursor,  EnableCursor, &TextConsole().mode};
  SetAttribute(&output, EFI_LIGHTGRAY);
  SetTextMode(&output, 0);
  gST->ConOut = &output;
  InstallProtocol(gST->ConsoleOutHandle, output);
}

EFI_GRAPHICS_OUTPUT_MODE_INFORMATION ModeInfo(uint32_t mode) {
  const auto [width, height] = Display().modes[mode];
  return {0, width, height, PixelBlueGreenRedReserved8BitPerColor, {}, width};
}

EFI_STATUS EFIAPI QueryGraphics(Graphics*, uint32_t mode, size_t* size,
                                EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (mode >= Display().modes.size()) return EFI_INVALID_PARAMETER;
  *size = sizeof **info;
  *info = static_cast<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION*>(
      Buffer::Copy(BytesOf(ModeInfo(mode))).Release());
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetGraphicsMode(Graphics*, uint32_t mode) {
  DisplayDevice& display = Display();
  if (mode >= display.modes.size()) return EFI_UNSUPPORTED;
  display.info = ModeInfo(mode);
  display.mode = {uint32_t(display.modes.size()), mode, &display.info, sizeof display.info};
  display.pixels.assign(size_t{display.Width()} * display.Height(), 0);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Blt(Graphics*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                      EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX, size_t sourceY,
                      size_t targetX, size_t targetY, size_t width, size_t height, size_t delta) {
  DisplayDevice& display = Display();
  const bool fromVideo = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
  const bool toVideo = operation != EfiBltVideoToBltBuffer;
  const auto onScreen = [&](size_t x, size_t y) {
    return FitsInside(x, width, display.Width()) && FitsInside(y, height, display.Height());
  };
  if (width == 0 || height == 0 || (fromVideo && !onScreen(sourceX, sourceY)) ||
      (toVideo && !onScreen(targetX, targetY)))
    return EFI_INVALID_PARAMETER;

  const size_t stride = delta ? delta / sizeof *buffer : width;
  const auto at = [&](bool video, size_t x, size_t y) -> void* {
    if (video) return &display.pixels[y * display.Width() + x];
    return buffer + y * stride + x;
  };
  for (size_t step = 0; step < height; ++step) {
    const size_t row = targetY > sourceY ? height - 1 - step : step;
    void* target = at(toVideo, targetX, targetY + row);
    if (operation == EfiBltVideoFill) {
      wmemset(static_cast<wchar_t*>(target), RecordFrom<wchar_t>(BytesOf(*buffer)), width);
    } else {
      std::memmove(target, at(fromVideo, sourceX, sourceY + row), width * sizeof *buffer);
    }
  }
  if (toVideo) display.pixelsWritten += width * height;
  return EFI_SUCCESS;
}

void InstallDisplay() {
  static Graphics graphics{QueryGraphics, SetGraphicsMode, Blt, &Display().mode};
  SetGraphicsMode(&graphics, 0);
  InstallProtocol(gST->ConsoleOutHandle, graphics);
}

EFI_STATUS EFIAPI GetScreenMode(EFI_CONSOLE_CONTROL_PROTOCOL*,
                                EFI_CONSOLE_CONTROL_SCREEN_MODE* mode, BOOLEAN* graphicsExists,
                                BOOLEAN* locked) {
  *mode = ConsoleControl().mode;
  if (graphicsExists) *graphicsExists = LocateProtocol<Graphics>() != nullptr;
  if (locked) *locked = ConsoleControl().locked;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetScreenMode(EFI_CONSOLE_CONTROL_PROTOCOL*,
                                EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  ConsoleControl().mode = mode;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ToggleLock(EFI_CONSOLE_CONTROL_PROTOCOL*, const char16_t*) {
  ConsoleControl().locked = !ConsoleControl().locked;
  return EFI_SUCCESS;
}

void InstallConsoleControl() {
  static EFI_CONSOLE_CONTROL_PROTOCOL control{GetScreenMode, SetScreenMode, ToggleLock};
  InstallProtocol(control);
}

}  // namespace

void KeyboardDevice::Press(uint16_t scanCode, uint32_t shiftState) {
  waiting.push_back({{scanCode, 0}, {EFI_SHIFT_STATE_VALID | shiftState, EFI_TOGGLE_STATE_VALID}});
}

void KeyboardDevice::Type(std::u16string_view characters, uint32_t shiftState) {
  for (const char16_t character : characters) {
    Press(SCAN_NULL, shiftState);
    waiting.back().Key.UnicodeChar = character;
  }
}

std::u16string TextDevice::Row(size_t row) const {
  std::u16string text;
  for (const Cell& cell : cells.at(row)) text += cell.character;
  return text;
}

bool TextDevice::Shows(std::u16string_view text) const {
  for (size_t row = 0; row < cells.size(); ++row) {
    if (Row(row).find(text) != std::u16string::npos) return true;
  }
  return false;
}

KeyboardDevice& Keyboard() {
  return Plugged<KeyboardDevice>(InstallKeyboard);
}

TextDevice& TextConsole() {
  return Plugged<TextDevice>(InstallTextConsole);
}

DisplayDevice& Display() {
  return Plugged<DisplayDevice>(InstallDisplay);
}

ConsoleControlDevice& ConsoleControl() {
  return Plugged<ConsoleControlDevice>(InstallConsoleControl);
}

}  // namespace qx::fake
