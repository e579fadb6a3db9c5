#include "frontend/pages/special_controls.h"

#include <string_view>

#include "core/boot/boot_popup.h"
#include "core/boot/launch.h"
#include "core/boot/legacy/device_order.h"
#include "core/post/post_state.h"
#include "core/variables/variable_cache.h"
#include "core/variables/variable_index.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/conditions.h"
#include "forms/health/driver_health.h"
#include "frontend/commands/setup_commands.h"
#include "frontend/page_display.h"
#include "frontend/pages/page_templates.h"
#include "frontend/popups/boot_now.h"
#include "runtime/bytes.h"

namespace qx {
namespace {

using Kind = SPECIAL_VARSTORE_ENTRY::Kind;

// Exit actions that show the page again before they run.
constexpr uint16_t kFirstRedisplayedAction = 12;
constexpr uint16_t kLastRedisplayedAction = 13;
constexpr char16_t kPathSeparator = u'|';

// With changes waiting to be stored, a boot asks for "Save & reset" first.
bool AskedToSaveFirst() {
  if (!gResetRequired) return false;
  ShowPromptBox(StringId::SaveAndResetTitle, StringId::SaveAndResetPrompt,
                static_cast<uint32_t>(UI_COMMAND::SaveAndReset));
  return true;
}

void RunExitAction(uint16_t index) {
  if (index == kFirstRedisplayedAction || index == kLastRedisplayedAction) {
    ShowUiPage(gCurrentPage, gFocusBinding);
  }
  if (const ExitActionHandler handler = FindExitAction(index)) handler(nullptr);
}

void SelectLegacyGroup(size_t index) {
  SelectLegacyOptionByIndex(index);
  if (const BOOT_OPTION* option = CurrentLegacyOption()) {
    SetVariableCacheRange(variable_index::kLegacyDeviceCount, 0, BytesOf(option->GroupCount()));
  }
}

// The rows of a list: one entry of a special variable each.
bool ActivateListItem(SETUP_CONTROL& control, const ConditionTest& test, CKeptScreen& kept) {
  const uint16_t index = test.value;
  switch (test.special->kind) {
    case Kind::BootMenuItem:
      if (AskedToSaveFirst() || gStayInSetup) return true;
      kept.BeforeLaunch();
      gBootPopupSelection = index;
      BootByMenuIndex(index);
      return true;
    case Kind::ExitAction: RunExitAction(index); return true;
    case Kind::DriverQuestion:
      SendQuestionChangedCallback(control.handle, control.questionId, index);
      return false;
    case Kind::LegacyGroup: SelectLegacyGroup(index); return false;
    case Kind::DriveSecurity: UpdateDriveSecurityCache(index); return false;
    case Kind::HealthDriver: RefreshDriverHealthList(index); return false;
    case Kind::HealthController: RunDriverHealthAction(control, index); return false;
    default: return false;
  }
}

struct LAUNCH_RESULT {
  bool handled = false;
  bool warn = false;
};

// Each path of the list in turn, until one starts.
LAUNCH_RESULT BootFirstPath(std::u16string_view paths, CKeptScreen& kept) {
  LAUNCH_RESULT result;
  while (!paths.empty()) {
    const size_t end = paths.find(kPathSeparator);
    const std::u16string_view path = paths.substr(0, end);
    paths = end == std::u16string_view::npos ? std::u16string_view() : paths.substr(end + 1);
    if (path.empty()) continue;
    kept.BeforeLaunch();
    if (!EFI_ERROR(BootFromFileOnAnyVolume(path))) return {.handled = true, .warn = false};
    result.warn = true;
  }
  return result;
}

// A firmware file to boot, or a list of loader paths.
LAUNCH_RESULT ActivateLaunch(const SPECIAL_VARSTORE_ENTRY& entry, CKeptScreen& kept) {
  LAUNCH_RESULT result;
  if (entry.bootsFirmwareFile) {
    if (AskedToSaveFirst()) return {.handled = true};
    if (gStayInSetup) return {};
    kept.BeforeLaunch();
    result.handled = !EFI_ERROR(BootFromFirmwareFile(entry.guid));
    result.warn = !result.handled;
  }
  if (entry.bootsPath && !result.handled) {
    if (AskedToSaveFirst()) return {.handled = true, .warn = result.warn};
    if (!gStayInSetup) result = BootFirstPath(entry.paths, kept);
  }
  return result;
}

}  // namespace

bool ActivateSpecialControl(UI_NODE_BINDING& binding) {
  SETUP_CONTROL* control = binding.Control();
  if (!control) return false;
  const ConditionTest test = FindControlConditionTest(*control);
  if (!test.special || test.value == kNoCompareValue) return false;
  LAUNCH_RESULT result;
  {
    // Whatever was launched has returned when this ends, and setup's screen comes back.
    CKeptScreen kept;
    if (test.special->itemList) {
      result.handled = ActivateListItem(*control, test, kept);
    } else {
      result = ActivateLaunch(*test.special, kept);
    }
  }
  if (!result.warn) return result.handled;
  ShowPromptBox(StringId::Warning, StringId::SecureBootViolationText,
                static_cast<uint32_t>(UI_COMMAND::Redisplay));
  return true;
}

}  // namespace qx
