#include "toolkit/widgets/widget_value.h"

#include "runtime/text.h"

namespace qx {

WidgetValue::WidgetValue(std::u16string text) : held_(std::move(text)) {}

WidgetValue::WidgetValue(const char16_t* text) {
  if (text) held_ = std::u16string(text);
}

WidgetValue::WidgetValue(const EFI_TIME& time) : held_(Moment{time}) {}

WidgetValue::WidgetValue(TileOrder order) : held_(std::move(order)) {}

WidgetValue WidgetValue::OfRecord(void* record) {
  WidgetValue value;
  value.held_ = record;
  return value;
}

WidgetValue WidgetValue::FromBytes(VALUE_KIND kind, ByteView bytes) {
  if (bytes.empty()) return {};
  switch (kind) {
    case VALUE_KIND::Text:
    case VALUE_KIND::Password:
    case VALUE_KIND::ReadOnlyText: return TextFromBytes(bytes);
    case VALUE_KIND::Date:
    case VALUE_KIND::Time:
    case VALUE_KIND::TimeWithoutSeconds: return RecordFrom<EFI_TIME>(bytes);
    case VALUE_KIND::Tiles: return ElementsFrom<uint16_t>(bytes);
    default: return RecordFrom<uint64_t>(bytes);
  }
}

uint64_t WidgetValue::Number() const {
  const auto* number = std::get_if<uint64_t>(&held_);
  return number ? *number : 0;
}

std::u16string_view WidgetValue::Text() const {
  const auto* text = std::get_if<std::u16string>(&held_);
  return text ? std::u16string_view(*text) : u"";
}

EFI_TIME WidgetValue::Time() const {
  const auto* moment = std::get_if<Moment>(&held_);
  return moment ? moment->time : EFI_TIME{};
}

std::span<const uint16_t> WidgetValue::Order() const {
  const auto* order = std::get_if<TileOrder>(&held_);
  return order ? std::span(*order) : std::span<const uint16_t>();
}

void* WidgetValue::Record() const {
  auto* const* record = std::get_if<void*>(&held_);
  return record ? *record : nullptr;
}

bool WidgetValue::operator==(const WidgetValue& other) const {
  return held_ == other.held_;
}

bool WidgetValue::Moment::operator==(const Moment& other) const {
  return CompareMemory(&time, &other.time, sizeof time) == 0;
}

}  // namespace qx
