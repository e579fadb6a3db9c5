#include "forms/popups/ui_control.h"

#include "core/console/text_layout.h"
#include "core/strings/hii_strings.h"
#include "runtime/pool.h"

namespace qx {
namespace {

constexpr std::u16string_view kDots = u"...";

struct SUBTITLE_OPCODE {
  EFI_IFR_STATEMENT statement;
  uint8_t flags;
};
static_assert(sizeof(SUBTITLE_OPCODE) == 7);

constexpr uint8_t OpcodeLength(size_t size) {
  return static_cast<uint8_t>(size) & EFI_IFR_LENGTH_MASK;
}

}  // namespace

EFI_STATUS UI_CONTROL::Initialize(const SETUP_CONTROL& header) {
  if (!header.ifr || !header.valid) return EFI_UNSUPPORTED;
  header_ = header;
  return EFI_SUCCESS;
}

EFI_STATUS UI_CONTROL::SetPosition(uint16_t column, uint16_t row) {
  column_ = column;
  row_ = row;
  return EFI_SUCCESS;
}

EFI_STATUS UI_CONTROL::SetDimensions(uint16_t width, uint16_t height) {
  width_ = width;
  height_ = height;
  return EFI_SUCCESS;
}

EFI_STATUS UI_CONTROL::SetAttributes(uint8_t foreground, uint8_t background) {
  if (foreground != 0) foreground_ = foreground;
  if (background != 0) background_ = background;
  return EFI_SUCCESS;
}

SETUP_CONTROL MakeSyntheticControl(EFI_HII_HANDLE strings, ByteView opcode) {
  SETUP_CONTROL control;
  control.handle = strings;
  control.valid = true;
  control.ifrBytes = SharedIfr(Buffer::Copy(opcode));
  control.ifr = control.ifrBytes.At(0);
  return control;
}

Bytes MakeSubtitleOpcode(EFI_STRING_ID text) {
  const SUBTITLE_OPCODE subtitle{
      {{EFI_IFR_SUBTITLE_OP, OpcodeLength(sizeof(SUBTITLE_OPCODE))}, text, 0}, 0};
  const ByteView bytes = BytesOf(subtitle);
  return Bytes(bytes.begin(), bytes.end());
}

Bytes MakeStringOpcode(EFI_STRING_ID prompt, uint8_t maximum) {
  EFI_IFR_STRING string{};
  string.Question.Header = {EFI_IFR_STRING_OP, OpcodeLength(sizeof(string))};
  string.Question.Prompt = prompt;
  string.MaxSize = maximum;
  const ByteView bytes = BytesOf(string);
  return Bytes(bytes.begin(), bytes.end());
}

std::optional<std::u16string> HiiStringOrNone(EFI_HII_HANDLE strings, EFI_STRING_ID id) {
  if (id == kNoString) return std::nullopt;
  return HiiGetStringCurrentLanguage(strings, id);
}

std::u16string FitWithDots(std::u16string_view text, size_t cells) {
  if (WidthInCells(text) <= cells) return std::u16string(text);
  const size_t room = cells > kDots.size() ? cells - kDots.size() : 0;
  return std::u16string(text.substr(0, CountCharsFittingWidth(text, room))).append(kDots);
}

}  // namespace qx
