// The in-memory firmware's keyboard, text console and display. Each is installed by the first call
// of its function, and the keyboard and text console become the system table's.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "uefi/console_control.h"
#include "uefi/graphics_output.h"
#include "uefi/simple_text_input_ex.h"
#include "uefi/simple_text_output.h"

namespace qx::fake {

struct KeyboardDevice {
  void Press(uint16_t scanCode, uint32_t shiftState = 0);
  void Type(std::u16string_view characters, uint32_t shiftState = 0);

  std::deque<EFI_KEY_DATA> waiting;

  // Called when the driver looks for a key and none is waiting: the moment to inspect the screen
  // and press the next one.
  std::function<void()> whenIdle;
};

struct TextDevice {
  struct Size {
    size_t columns;
    size_t rows;
  };
  struct Cell {
    char16_t character = u' ';
    uint8_t attribute = 0;
  };

  std::u16string Row(size_t row) const;
  bool Shows(std::u16string_view text) const;

  std::vector<Size> modes = {{80, 25}, {80, 50}, {100, 31}};
  std::vector<std::vector<Cell>> cells;  // By row, then column.
  EFI_SIMPLE_TEXT_OUTPUT_MODE mode{};
};

struct DisplayDevice {
  struct Size {
    uint32_t width;
    uint32_t height;
  };

  uint32_t Width() const { return info.HorizontalResolution; }
  uint32_t Height() const { return info.VerticalResolution; }
  uint32_t Rgb(size_t x, size_t y) const { return pixels.at(y * Width() + x) & 0xFFFFFF; }

  std::vector<Size> modes = {{1024, 768}, {800, 600}, {1920, 1080}};
  std::vector<uint32_t> pixels;
  size_t pixelsWritten = 0;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode{};
};

struct ConsoleControlDevice {
  EFI_CONSOLE_CONTROL_SCREEN_MODE mode = EfiConsoleControlScreenText;
  bool locked = false;
};

KeyboardDevice& Keyboard();
TextDevice& TextConsole();
DisplayDevice& Display();
ConsoleControlDevice& ConsoleControl();

}  // namespace qx::fake
