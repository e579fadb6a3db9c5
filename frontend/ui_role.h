// What a node is within its control subtree or its page. The generic passes and the event handler
// treat the roles named here; each page adds its own roles below, in a group of its own, and gives
// them their handlers beside the page (item_roles.h).
#pragma once

#include <cstdint>

namespace qx {

enum class UI_ROLE : uint32_t {
  None = 0,

  // The nodes of an engine control's row.
  Prompt = 0x10000,        // Label, or the push button of a submenu.
  Help = 0x10001,          // Help label.
  Value = 0x10002,         // The widget that shows and edits the value.
  AdvancedText = 0x10005,  // A text of the advanced page about a control.
  PageHolder = 0x10010,    // Holds the control list of the page in front.
  ControlList = 0x10011,   // The node under which an engine page's rows hang.
  ControlRow = 0x10012,    // A row container; its binding's callback shows the help.

  // Items that take no input although their widget could.
  ReadOnlyItem = 0x10017,
  ReadOnlyButton = 0x10026,

  // An item whose record points at a control, and shows that control's string.
  ControlText = 0x41001,

  // The date and time popup (popups/date_time_popup.h).
  DateTimeYear = 0x10020,  // The six fields, which edit the popup's time record.
  DateTimeMonth = 0x10021,
  DateTimeDay = 0x10022,
  DateTimeHour = 0x10023,
  DateTimeMinute = 0x10024,
  DateTimeSecond = 0x10025,
  DateTimeButton = 0x10015,  // Save and Cancel.
  DateTimeRoot = 0x10100,

  // The "Save & reset" and "Last modified" popups: their roots, and the lists of changes.
  ChangeListRoot = 0x10180,
  PendingChangeList = 0x10181,
  SavedChangeList = 0x10182,

  // The standing popups: message box, list popup and progress popup.
  PopupList = 0x1001E,  // The list of the list popup, whose rows are the shown items.
  PopupText = 0x10030,  // A title, text or button text of a popup.
  MessageBoxRoot = 0x10100,
  ProgressRoot = 0x10120,
  ProgressBar = 0x10121,  // Shows the progress popup's percentage.
  ListPopupRoot = 0x10160,

  // The fan-control page (pages/fan_control_roles.h).
  FanPageText = 0x10190,
  FanPageButton = 0x10191,
  FanPageRoot = 0x10192,
  FanPageFanButton = 0x10193,
  FanPageGraph = 0x10194,
  FanPageSwitch = 0x10195,

  // The edit-box popup (popups/edit_box_popup.h).
  LabelText = 0x10013,      // A label that shows its row's string.
  EditBoxButton = 0x10015,  // Ok and Cancel.
  EditBoxValue = 0x1001F,   // The editor, which shows and commits the caller's text.
  EditBoxRoot = 0x10104,

  // The password popup (popups/password_popup.h).
  PasswordRoot = 0x10140,
  PasswordEntry = 0x10141,  // Until the popup is bound to a control; then Value.

  // The firmware updater's page (update/pages/flash_page.h).
  FlashPageRoot = 0x101A0,        // Esc, which no widget took, asks to leave.
  FlashDriveList = 0x101A1,       // The drives; a chosen one shows its root folder.
  FlashFileList = 0x101A2,        // Folders and firmware files; a chosen file is flashed.
  FlashInternetButton = 0x101A3,  // Opens the internet update.
  FlashProgressBar = 0x101A4,     // The share of the flash that is written.
  FlashExitButton = 0x101A5,

  // The screen capture's drive popup (popups/capture_popup.h).
  CaptureRoot = 0x10300,
  CaptureText = 0x10301,
  CaptureDriveList = 0x10302,
  CaptureButton = 0x10303,

  // The USB file dialog for profiles (pages/usb_file_dialog.h).
  UsbDialogRoot = 0x10310,
  UsbDialogText = 0x10311,
  UsbDriveList = 0x10312,
  UsbFileList = 0x10313,
  UsbDialogButton = 0x10314,

  // The Pinboard page (pages/pinboard_page.h).
  PinboardRoot = 0x10320,
  PinboardText = 0x10321,
  PinboardMenuEntry = 0x10322,  // A top-level menu, which shows its tree.
  PinboardTreeItem = 0x10323,   // An item of a menu's tree, which Enter or its title pins.
  PinboardFavourite = 0x10324,  // A pinned item: Delete removes it, F4 or its mark goes to it.
  PinboardButton = 0x10325,
  PinboardHelp = 0x10326,
  PinboardFormTree = 0x10328,  // The list that holds one menu's tree.

  // The start page (pages/start_page.h).
  StartPageRoot = 0x10037,
  StartPagePanel = 0x10031,  // The ordered button panel, whose order "FPLayoutOrder" keeps.
  StartPageSetup = 0x10032,
  StartPageLeave = 0x10033,
  StartPageShell = 0x10034,
  StartPageBootOrder = 0x10035,
  StartPageBbsMenu = 0x10036,

  // The "Boot Order" popup (popups/boot_order_popup.h).
  BootOrderRoot = 0x10050,
  BootOrderClose = 0x10051,
  BootOrderTabs = 0x10052,
  BootOrderList = 0x10053,  // The tiles, which the user drags into a new order.
  BootOrderItem = 0x10054,  // A tile, whose record holds its option number.

  // The "BBS Menu" popup (popups/bbs_menu_popup.h).
  BbsMenuClose = 0x10070,
  BbsMenuRoot = 0x10071,
  BbsMenuList = 0x10072,
  BbsMenuItem = 0x10073,  // Boots its boot menu item.

  // The "Boot Menu" popup that the boot-menu hot key opens in setup (popups/boot_menu_list.h).
  // Its list is a PopupList whose record gives the rows (popups/list_source.h).
  BootMenuRoot = 0x10100,
  // The advanced page (pages/advanced_roles.h).
  AdvancedRoot = 0x10340,         // The frame: Esc that no widget took, and the page ticks.
  AdvancedLabel = 0x10341,        // A text of the frame or the monitor, from its record.
  AdvancedButton = 0x10342,       // The clock and the bottom bar's plain buttons.
  AdvancedHoverButton = 0x10343,  // A tooltip while the pointer is over it; acts on a click.
  AdvancedTabBar = 0x10344,
  AdvancedTab = 0x10345,       // A tab, with its TAB_ITEM record.
  AdvancedMonitor = 0x10346,   // The monitor column, which refreshes one value a tick.
  AdvancedBackRow = 0x10347,   // Leads to the parent page.
  AdvancedHelpLine = 0x10348,  // Shows the focused control's help.
  LanguagePopupRoot = 0x10349,
  LanguageList = 0x1034A,  // The languages, of which the chosen one becomes setup's.

  // The firmware updater's internet road (update/internet/network_pages.h): the update-method
  // popup's and the network page's roots, which take Esc, their buttons and their texts.
  UpdateMethodRoot = 0x10D00,
  NetworkPageRoot = 0x10D01,
  InternetPageButton = 0x10D02,
  InternetPageText = 0x10D03,
  // The edit boxes of the PPPoE account and password, and the fixed addresses' sixteen octet
  // boxes in page order, each showing and committing its field of the flow.
  PppoeAccount = 0x10039,
  PppoePassword = 0x1003A,
  FirstAddressOctet = 0x1003B,
  LastAddressOctet = 0x1004A,
  // The QX Mode page (pages/qx_mode_roles.h).
  QxModeRoot = 0x1A000,       // Its timer ticks run the monitor; it answers Esc.
  QxModeText = 0x1A001,       // A label that shows its row's string.
  QxModeButton = 0x1A002,     // A button that calls its row's callback.
  QxMemoryProfile = 0x1A003,  // The memory-profile drop-down.
  QxBootList = 0x1A004,       // The boot tiles' stack; a drop reports the new order.
  QxBootTile = 0x1A005,       // A boot tile, showing its option's name.
  QxModeLanguage = 0x1A006,   // The language button, showing the language's name.
  QxModeHover = 0x1A007,      // A button whose hover shows a hint: its record's value callback.
};

}  // namespace qx
