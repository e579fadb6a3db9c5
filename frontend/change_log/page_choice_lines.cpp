#include "frontend/change_log/page_choice_lines.h"

#include <algorithm>
#include <optional>

#include "core/boot/boot_option.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_index.h"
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
std::u16string TileNames(const Bytes& order) {
  std::u16string names;
  for (const uint16_t number : BootTileNumbers(ElementsFrom<uint16_t>(order))) {
    if (!names.empty()) names += kBootNameSeparator;
    names += BootTileName(*FindBootOption(number));
  }
  return names;
}

void AddBootPriority(std::vector<std::u16string>& lines) {
  constexpr uint32_t kOrder = variable_index::kBootOrder;
  if (kOrder >= gVariableCache.size() || kOrder >= gKeptVariableCache.size()) return;
  const std::u16string old = TileNames(gKeptVariableCache[kOrder]);
  const std::u16string now = TileNames(gVariableCache[kOrder]);
  if (old != now) lines.push_back(Line(StringId::QxBootPriority, old, now));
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
