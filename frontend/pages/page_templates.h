// Template controls: a control of the board's forms whose condition compares a special variable
// with 0xFFFF stands for a list known only at run time (boot options, legacy groups, languages,
// drivers' pages, driver-health entries). Each shown page gets one copy of it per item, with the
// compared value set to the item's index and a label of its own.
#pragma once

#include "forms/model/setup_page.h"
#include "frontend/ui_node.h"
#include "resources/string_ids.h"

namespace qx {

enum class TemplateMode : uint8_t {
  Repoint = 0,  // The rows after the cursor take the fresh copies, one each.
  Append = 1,   // The copies' rows are appended to the list.
};

// Makes the template's copies. In Append mode each copy gets a row at the end of `list`; in
// Repoint mode `cursor` walks the existing rows and is left at the row after the last one used.
void ExpandDynamicControls(UI_NODE& list, UI_NODE** cursor, const SETUP_CONTROL& source,
                           TemplateMode mode);

// Gives a submenu copy the label of its item (boot item, driver question, legacy group, drive,
// run-time page, driver-health entry); a label that cannot be made leaves the prompt as it is.
// `listPage` is the page of the list that the copy goes into.
void FillSpecialLabel(PageKey listPage, SETUP_CONTROL& copy, TemplateMode mode);

// The drive's security state in the cached drive security variable, written back whole.
void UpdateDriveSecurityCache(size_t drive);

// The text of a legacy group's copy, by the BBS device type and the option's description.
StringId LegacyGroupLabel(uint16_t deviceType, std::u16string_view description);

// Before a page is shown: the rows of each template are made anew from the variables as they are
// now. Gives the tree level 8 when a template was expanded.
void ExpandPageTemplates(UI_NODE& tree, const SETUP_PAGE& page);

// Set when the last ExpandPageTemplates rebuilt rows.
extern bool gDynamicTemplateRebuilt;
// Set when the last control looked at by ExpandPageTemplates edits a deletion list (boot or
// driver options); the message box's commands read it.
extern bool gDeletionListShown;

}  // namespace qx
