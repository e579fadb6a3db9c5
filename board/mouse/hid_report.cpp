#include "board/mouse/hid_report.h"

#include <algorithm>

#include "runtime/byte_reader.h"

namespace qx {
namespace {

// An item's prefix without its two size bits.
enum class Item : uint8_t {
  Input = 0x80,
  Output = 0x90,
  Collection = 0xA0,
  Feature = 0xB0,
  EndCollection = 0xC0,
  UsagePage = 0x04,
  LogicalMinimum = 0x14,
  LogicalMaximum = 0x24,
  ReportSize = 0x74,
  ReportId = 0x84,
  ReportCount = 0x94,
  Usage = 0x08,
  UsageMinimum = 0x18,
  UsageMaximum = 0x28,
};
constexpr uint8_t kItemSizeMask = 0x03;

constexpr uint32_t kInputConstant = 0x01;
constexpr uint32_t kInputVariable = 0x02;
constexpr uint32_t kInputRelative = 0x04;
constexpr uint32_t kApplicationCollection = 1;

// A usage's page is its upper half.
constexpr uint32_t kUsagePointer = 0x1'0001;
constexpr uint32_t kUsageMouse = 0x1'0002;
constexpr uint32_t kUsageX = 0x1'0030;
constexpr uint32_t kUsageY = 0x1'0031;
constexpr uint32_t kUsageWheel = 0x1'0038;
constexpr uint32_t kUsageFirstButton = 0x9'0001;

constexpr uint32_t kWidestField = 32;
// No report that an interrupt endpoint can carry has more bits, and so more fields, than this.
constexpr uint32_t kLongestReportBits = 1024 * 8;

int32_t SignExtended(uint32_t value, uint32_t bits) {
  if (bits == 0) return 0;
  return static_cast<int32_t>(value << (kWidestField - bits)) >> (kWidestField - bits);
}

class DescriptorParser {
 public:
  std::optional<PointerReportLayout> Parse(ByteView descriptor) {
    ByteReader in(descriptor);
    while (!in.AtEnd()) {
      const uint8_t prefix = in.U8();
      const ByteView data = in.Bytes(std::array{0, 1, 2, 4}[prefix & kItemSizeMask]);
      const auto item = static_cast<Item>(prefix & ~kItemSizeMask);
      if (!in.Ok()) return std::nullopt;
      // The first report that has both axes is the pointer's.
      if (item == Item::ReportId && HasAxes()) break;
      Take(item, RecordFrom<uint32_t>(data), data.size());
    }
    return HasAxes() ? std::optional(layout_) : std::nullopt;
  }

 private:
  static bool IsAxis(const HidField& field) { return field.minimum < field.maximum; }
  bool HasAxes() const { return IsAxis(layout_.x) && IsAxis(layout_.y); }

  void Take(Item item, uint32_t value, size_t size) {
    const uint32_t usage = size == sizeof value ? value : page_ << 16 | value;
    switch (item) {
      case Item::UsagePage: page_ = value; break;
      case Item::LogicalMinimum: next_.minimum = SignExtended(value, size * 8); break;
      case Item::LogicalMaximum: next_.maximum = static_cast<int32_t>(value); break;
      case Item::ReportSize: next_.bitCount = value; break;
      case Item::ReportCount: count_ = value; break;
      case Item::ReportId:
        layout_ = {.reportId = static_cast<uint8_t>(value)};
        next_.bitOffset = 0;
        break;
      case Item::Usage:
      case Item::UsageMinimum: usages_.push_back(usage); break;
      case Item::UsageMaximum: ExtendUsagesTo(usage); break;
      case Item::Collection:
        if (value == kApplicationCollection) {
          inPointer_ =
              !usages_.empty() && (usages_[0] == kUsageMouse || usages_[0] == kUsagePointer);
        }
        usages_.clear();
        break;
      case Item::Input: AddInputs(value); [[fallthrough]];
      case Item::Output:
      case Item::Feature:
      case Item::EndCollection: usages_.clear(); break;
    }
  }

  void ExtendUsagesTo(uint32_t last) {
    while (!usages_.empty() && usages_.back() < last && usages_.size() < kLongestReportBits) {
      usages_.push_back(usages_.back() + 1);
    }
  }

  void AddInputs(uint32_t flags) {
    const bool wanted = inPointer_ && next_.bitCount <= kWidestField &&
                        (flags & (kInputConstant | kInputVariable)) == kInputVariable;
    next_.relative = (flags & kInputRelative) != 0;
    for (uint32_t i = 0; i < std::min(count_, kLongestReportBits); ++i) {
      if (next_.bitOffset >= kLongestReportBits) return;
      if (HidField* field = wanted && i < usages_.size() ? FieldFor(usages_[i]) : nullptr) {
        *field = next_;
      }
      next_.bitOffset += std::min(next_.bitCount, kLongestReportBits);
    }
  }

  HidField* FieldFor(uint32_t usage) {
    if (usage == kUsageX) return &layout_.x;
    if (usage == kUsageY) return &layout_.y;
    if (usage == kUsageWheel) return &layout_.wheel;
    const uint32_t button = usage - kUsageFirstButton;
    return button < layout_.buttons.size() ? &layout_.buttons[button] : nullptr;
  }

  PointerReportLayout layout_;
  HidField next_;
  uint32_t count_ = 0;
  uint32_t page_ = 0;
  std::vector<uint32_t> usages_;
  bool inPointer_ = false;
};

bool Covers(ByteView report, const HidField& field) {
  return FitsInside(field.bitOffset, field.bitCount, report.size() * 8);
}

}  // namespace

int32_t HidField::Read(ByteView report) const {
  if (bitCount == 0 || !Covers(report, *this)) return 0;
  const uint64_t bits = RecordFrom<uint64_t>(report.subspan(bitOffset / 8)) >> bitOffset % 8;
  const auto value = static_cast<uint32_t>(bits & ((uint64_t{1} << bitCount) - 1));
  return minimum < 0 ? SignExtended(value, bitCount) : static_cast<int32_t>(value);
}

std::optional<ByteView> PointerReportLayout::Fields(ByteView report) const {
  if (reportId != 0) {
    if (report.empty() || report[0] != reportId) return std::nullopt;
    report = report.subspan(1);
  }
  return Covers(report, x) && Covers(report, y) ? std::optional(report) : std::nullopt;
}

std::optional<PointerReportLayout> ParsePointerDescriptor(ByteView descriptor) {
  return DescriptorParser().Parse(descriptor);
}

}  // namespace qx
