// The "Save & reset" and "Last modified" popups on the desktop, drawn into the screens folder.

#include "frontend/popups/change_list_popup.h"

#include <cstdio>

#include "core/strings/hii_strings.h"
#include "frontend/change_log/event_log.h"
#include "frontend/page_display.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "toolkit/widgets/controls/list_box.h"

namespace qx {
namespace {

class ChangeListPopup : public FrontEndTest {
 protected:
  // The popups' own strings are looked up through this handle, so it is set before any test body
  // builds a page.
  ChangeListPopup() { gOwnHiiHandle = fake::AddDriverStrings(); }

  // Gives the rows of the last list box found under the root, or -1 when there is none or it has
  // no widget yet. A count is therefore meaningful only after the page has been shown.
  static int ListRows(UI_NODE& root) {
    const UI_NODE* list = nullptr;
    ForEachUiNode(root, [&](UI_NODE& node) {
      if (node.widgetType == WIDGET_TYPE::ListBox) list = &node;
    });
    return list && list->widget ? static_cast<CListBox*>(list->widget)->GetRowCount() : -1;
  }
};

// Builds the stored form: each line's UTF-16 characters followed by a two-byte zero, the last line
// included.
Bytes LogOf(std::initializer_list<std::u16string_view> lines) {
  Bytes log;
  for (const std::u16string_view line : lines) {
    const ByteView bytes = BytesOfElements(line);
    log.insert(log.end(), bytes.begin(), bytes.end());
    log.insert(log.end(), sizeof(char16_t), 0);
  }
  return log;
}

TEST_F(ChangeListPopup, BothPopupsShowTheirListsInTheTheme) {
  // The longest line that the log holds, beside short ones.
  const std::u16string longest =
      u"Memory Frequency of the Second Channel in Manual Tuning [DDR4-2133]->[DDR4-3600 Extended] "
      u"Profile A";
  // Guards the sample text, so that an edit to it cannot quietly stop testing the longest line.
  ASSERT_EQ(longest.size(), 99u);
  fake::Plant(kBiosEventLogVariable,
              LogOf({u"[2019/03/07 14:05:09]", u"Performance Boost [Disabled]->[Enabled]",
                     u"Boot Delay (seconds) [3]->[0]", longest}));
  UI_NODE& lastModified = BuildLastModifiedPopup();
  ShowUiPage(&lastModified, ChangeListPopupFocus(lastModified));
  Settle();
  std::printf("Last modified: %s\n", fake::SaveScreen("frontend_last_modified_popup").c_str());
  // The time stamp is a row of its own, above the three changes.
  EXPECT_EQ(ListRows(lastModified), 4);

  UI_NODE& save = BuildSaveAndResetPopup();
  ShowUiPage(&save, ChangeListPopupFocus(save));
  Settle();
  std::printf("Save & reset: %s\n", fake::SaveScreen("frontend_save_and_reset_popup").c_str());
  EXPECT_EQ(ListRows(save), 1);  // The no-change line.

  // Showing it again lists afresh.
  ShowUiPage(&lastModified, ChangeListPopupFocus(lastModified));
  // The shorter log must replace the four old rows. The count is read through the first reference,
  // as the popup is built again in the same node.
  fake::Plant(kBiosEventLogVariable, LogOf({u"[2019/03/07 14:05:09]", u"One [A]->[B]"}));
  ShowUiPage(&BuildLastModifiedPopup(), ChangeListPopupFocus(lastModified));
  Settle();
  EXPECT_EQ(ListRows(lastModified), 2);
}

}  // namespace
}  // namespace qx
