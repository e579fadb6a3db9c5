#include "frontend/change_log/page_choice_lines.h"

#include <algorithm>
#include <optional>
#include <span>

#include "core/boot/boot_option.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_index.h"
#include "frontend/change_log/change_list.h"
#include "frontend/change_log/kept_cache.h"
#include "frontend/pages/qx_boot_tiles.h"
#include "frontend/pages/qx_memory_profile.h"
#include "frontend/pages/qx_page_settings.h"
#include "frontend/pages/qx_tuning.h"
#include "runtime/bytes.h"
#include "runtime/format.h"

namespace qx {
namespace {

constexpr std::u16string_view kLineFormat = u"%s [%s]->[%s]";
constexpr std::u16string_view kBootNameSeparator = u", ";
// Marks the options that a long boot priority leaves out.
constexpr std::u16string_view kLeftOut = u"...";
// The stored memory profile is the option + 1, and 0 for none.
constexpr uint8_t kNoStoredProfile = 0;

// The setting as it was kept and as it is now; nothing when the board has no such setting.
struct BYTE_PAIR {
  uint8_t old;
  uint8_t now;
};
std::optional<BYTE_PAIR> ValuesOf(QxPageSetting setting) {
  const auto old = ReadQxPageSetting(gKeptVariableCache, setting);
  const auto now = ReadQxPageSetting(gVariableCache, setting);
  if (!old || !now) return std::nullopt;
  return BYTE_PAIR{*old, *now};
}

std::u16string Line(StringId prompt, const std::u16string& old, const std::u16string& now) {
  return Format(kLineFormat, OwnText(prompt), old, now);
}

void AddTuningMode(std::vector<std::u16string>& lines) {
  const auto mode = ValuesOf(QxPageSetting::TuningMode);
  if (!mode || mode->old == mode->now) return;
  lines.push_back(Line(StringId::QxSystemTuning, OwnText(TuningLook(mode->old).name),
                       OwnText(TuningLook(mode->now).name)));
}

std::u16string ProfileText(uint8_t stored) {
  const auto options = MemoryProfileOptions(MemoryProfileSupportState());
  // "Disabled" is the last option, and stands for none as well.
  const size_t option = stored == kNoStoredProfile ? options.size() - 1 : stored - 1u;
  return OwnText(options[std::min(option, options.size() - 1)]);
}

void AddMemoryProfile(std::vector<std::u16string>& lines) {
  const auto profile = ValuesOf(QxPageSetting::MemoryProfile);
  if (!profile) return;
  const std::u16string old = ProfileText(profile->old);
  const std::u16string now = ProfileText(profile->now);
  if (old != now) lines.push_back(Line(StringId::QxMemoryProfile, old, now));
}

// The options that the boot tiles show, in their order.
std::vector<std::u16string> TileNames(const Bytes& order) {
  std::vector<std::u16string> names;
  for (const uint16_t number : BootTileNumbers(ElementsFrom<uint16_t>(order))) {
    names.push_back(BootTileName(*FindBootOption(number)));
  }
  return names;
}

std::u16string Joined(std::span<const std::u16string> names) {
  std::u16string text;
  for (const std::u16string& name : names) {
    if (!text.empty()) text += kBootNameSeparator;
    text += name;
  }
  return text;
}

// A list of many options would run past the line's end and lose its closing bracket and the new
// order. The tiles that keep their places at either end give way to "..." first; a list that is
// still too long then loses its end.
struct ORDER_TEXTS {
  std::u16string old;
  std::u16string now;
};
ORDER_TEXTS ChangedPart(const std::vector<std::u16string>& old,
                        const std::vector<std::u16string>& now) {
  const size_t shorter = std::min(old.size(), now.size());
  size_t head = 0;
  while (head < shorter && old[head] == now[head]) ++head;
  size_t tail = 0;
  while (head + tail < shorter && old[old.size() - 1 - tail] == now[now.size() - 1 - tail]) {
    ++tail;
  }
  const auto part = [head, tail](const std::vector<std::u16string>& names) {
    std::vector<std::u16string> shown(names.begin() + static_cast<ptrdiff_t>(head),
                                      names.end() - static_cast<ptrdiff_t>(tail));
    if (head != 0) shown.insert(shown.begin(), std::u16string(kLeftOut));
    if (tail != 0) shown.emplace_back(kLeftOut);
    return Joined(shown);
  };
  return {part(old), part(now)};
}

std::u16string CutTo(std::u16string text, size_t length) {
  if (text.size() <= length) return text;
  text.resize(length - std::min(length, kLeftOut.size()));
  return text += kLeftOut;
}

void AddBootPriority(std::vector<std::u16string>& lines) {
  constexpr uint32_t kOrder = variable_index::kBootOrder;
  if (kOrder >= gVariableCache.size() || kOrder >= gKeptVariableCache.size()) return;
  const std::vector<std::u16string> old = TileNames(gKeptVariableCache[kOrder]);
  const std::vector<std::u16string> now = TileNames(gVariableCache[kOrder]);
  if (old == now) return;
  std::u16string line = Line(StringId::QxBootPriority, Joined(old), Joined(now));
  if (line.size() > kChangeLineLength) {
    ORDER_TEXTS texts = ChangedPart(old, now);
    const size_t room = (kChangeLineLength - Line(StringId::QxBootPriority, u"", u"").size()) / 2;
    if (texts.old.size() + texts.now.size() > 2 * room) {
      texts = {CutTo(std::move(texts.old), room), CutTo(std::move(texts.now), room)};
    }
    line = Line(StringId::QxBootPriority, texts.old, texts.now);
  }
  lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::u16string> PageChoiceLines() {
  std::vector<std::u16string> lines;
  AddTuningMode(lines);
  AddMemoryProfile(lines);
  AddBootPriority(lines);
  return lines;
}

}  // namespace qx
