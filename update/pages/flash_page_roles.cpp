#include "update/pages/flash_page_roles.h"

#include "frontend/role_handlers.h"
#include "update/pages/flash_file_list.h"
#include "update/pages/flash_page.h"

namespace qx {
namespace {

ValueRecord RowsOf(const std::vector<std::u16string>& rows) {
  OptionList list;
  for (const std::u16string& row : rows) list.options.emplace_back(row);
  return list;
}

ValueRecord DriveRows(UI_NODE& /*node*/) {
  FlashDriveListCallback(kFillFlashList);
  return RowsOf(gFlashUpdater.driveRows);
}

ValueRecord FileRows(UI_NODE& /*node*/) {
  return RowsOf(gFlashUpdater.fileRows);
}

// The drive whose folder the file list shows.
std::optional<WidgetValue> ShownDrive(UI_NODE_BINDING& /*binding*/) {
  const uint64_t drive = ParseDriveNumber(gFlashUpdater.path);
  return WidgetValue(drive < gFlashUpdater.drives.Count() ? static_cast<uint32_t>(drive) : 0u);
}

// A folder's list starts at its first row, which is ".." below the root.
std::optional<WidgetValue> FirstRow(UI_NODE_BINDING& /*binding*/) {
  return WidgetValue(0u);
}

std::optional<WidgetValue> KeepShownValue(UI_NODE_BINDING& /*binding*/) {
  return std::nullopt;
}

int32_t RowOf(const WidgetValue& value) {
  return value.IsNumber() ? static_cast<int32_t>(value.Number()) : kFillFlashList;
}

bool OnListEvent(EFI_STATUS (*callback)(int32_t), WIDGET_EVENT event, const WidgetValue& value) {
  if (event == WIDGET_EVENT::Cancel) {
    callback(kLeaveFlashList);
    return true;
  }
  if (event != WIDGET_EVENT::Activate) return false;
  callback(RowOf(value));
  return true;
}

bool OnDriveListEvent(UI_NODE_BINDING& /*binding*/, WIDGET_EVENT event, WidgetValue& value) {
  return OnListEvent(FlashDriveListCallback, event, value);
}

bool OnFileListEvent(UI_NODE_BINDING& /*binding*/, WIDGET_EVENT event, WidgetValue& value) {
  return OnListEvent(FlashFileSelectedCallback, event, value);
}

// Esc that no list took; the buttons do what their records say.
bool FlashPageKeyCallback(UI_NODE_BINDING& /*binding*/, WIDGET_EVENT event,
                          WidgetValue& /*value*/) {
  if (event != WIDGET_EVENT::Cancel) return false;
  LeaveFlashUpdater();
  return true;
}

constexpr ROLE_HANDLERS kFlashPageRoles[] = {
    {UI_ROLE::FlashPageRoot, UI_ROLE::FlashPageRoot, nullptr, nullptr, FlashPageKeyCallback},
    {UI_ROLE::FlashDriveList, UI_ROLE::FlashDriveList, ShownDrive, DriveRows, OnDriveListEvent},
    {UI_ROLE::FlashFileList, UI_ROLE::FlashFileList, FirstRow, FileRows, OnFileListEvent},
    {UI_ROLE::FlashInternetButton, UI_ROLE::FlashInternetButton, nullptr, nullptr,
     FlashPageKeyCallback},
    {UI_ROLE::FlashProgressBar, UI_ROLE::FlashProgressBar, KeepShownValue},
    {UI_ROLE::FlashExitButton, UI_ROLE::FlashExitButton, nullptr, nullptr, FlashPageKeyCallback},
};

}  // namespace

void RegisterFlashPageRoles() {
  RegisterRoleHandlers(kFlashPageRoles);
}

}  // namespace qx
