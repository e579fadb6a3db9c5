#include "frontend/pages/page_templates.h"

#include <algorithm>
#include <vector>

#include "core/boot/boot_menu.h"
#include "core/boot/boot_option.h"
#include "core/passwords/drive_list.h"
#include "core/passwords/drive_passwords.h"
#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "core/variables/variable_cache.h"
#include "core/variables/variable_index.h"
#include "forms/builder/package_parser.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/conditions.h"
#include "forms/controls/control_copy.h"
#include "forms/editing/option_lists.h"
#include "forms/front_end.h"
#include "forms/health/driver_health.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/ifr/ifr_op.h"
#include "forms/model/setup_data.h"
#include "frontend/layout_table.h"
#include "frontend/pages/advanced_menu_tree.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/control_subtree.h"
#include "frontend/ui_passes.h"
#include "runtime/byte_reader.h"
#include "uefi/board/setup_variables.h"
#include "uefi/legacy_bios.h"

namespace qx {

bool gDynamicTemplateRebuilt = false;
bool gDeletionListShown = false;

namespace {

using Kind = SPECIAL_VARSTORE_ENTRY::Kind;

constexpr char16_t kLanguageCodesName[] = u"PlatformLangCodes";
constexpr uint64_t kTellDriverIndex = static_cast<uint64_t>(-2);
constexpr std::u16string_view kBlankPrompt = u" ";

// The strings that template copies were given, by package, template string and copy. A package
// keeps every string added to it until its list is removed, so each copy that is built again on
// a later visit of its page gets its old string with the new text, and the database stays as big.
struct COPY_STRING_KEY {
  EFI_HII_HANDLE handle;
  EFI_STRING_ID templateString;
  uint64_t copy;
  bool operator==(const COPY_STRING_KEY&) const = default;
};
struct COPY_STRING {
  COPY_STRING_KEY key;
  EFI_STRING_ID id;
};
std::vector<COPY_STRING> gCopyStrings;
// A special row's label is kept by its list's kind and item, apart from the numbered prompts.
constexpr uint64_t kLabelKey = uint64_t{1} << 63;
constexpr int kKindShift = 32;

EFI_STRING_ID PutCopyString(const COPY_STRING_KEY& key, const std::u16string& text) {
  const auto kept = std::ranges::find(gCopyStrings, key, &COPY_STRING::key);
  if (kept != gCopyStrings.end() && PutStringAllLanguages(key.handle, kept->id, text) == kept->id) {
    return kept->id;
  }
  const EFI_STRING_ID id = AddStringAllLanguages(key.handle, text);
  if (id == kInvalidStringId) return id;
  if (kept != gCopyStrings.end()) {
    kept->id = id;
  } else {
    gCopyStrings.push_back({key, id});
  }
  return id;
}

// Setup variable 4: a count, then a row for each driver question.
constexpr size_t kDriverQuestionRows = 4;
constexpr size_t kDriverQuestionRowSize = 12;

constexpr std::u16string_view kUsbDescription = u"USB";

// The page that run-time pages hang under, as the first list that showed them chose.
PageKey gRunTimePagesParent = kRootPageKey;

uint16_t CountOf(const SETUP_VARIABLE& variable, VariableIndex index) {
  if (variable.name == kLanguageCodesName) return 1;
  return GetVariableCacheValue<uint16_t>(index).ValueOr(0);
}

// Whether a handle from a stored variable names a formset that setup knows; no other is used.
bool IsKnownHandle(EFI_HII_HANDLE handle) {
  if (!handle) return false;
  for (const SETUP_PAGE& page : SetupPages()) {
    if (page.handle == handle) return true;
  }
  return false;
}

void SetPrompt(SETUP_CONTROL& copy, EFI_STRING_ID prompt) {
  copy.prompt = prompt;
  if (IsQuestion(copy.ifr)) SetControlPrompt(copy, prompt);
}

// The index-th legacy option of the boot list.
const BOOT_OPTION* LegacyOption(size_t index) {
  for (const BOOT_OPTION& option : gBootOptions) {
    if (!option.IsLegacy()) continue;
    if (index-- == 0) return &option;
  }
  return nullptr;
}

// The index-th page that a driver added while setup runs.
SETUP_PAGE* RunTimePage(size_t index) {
  for (SETUP_PAGE& page : SetupPages()) {
    if (!page.handle || !page.unplaced) continue;
    if (index-- == 0) return &page;
  }
  return nullptr;
}

std::optional<std::u16string> DriverQuestionLabel(SETUP_CONTROL& copy, size_t index) {
  const Bytes stored = ReadSetupVariableById(variable_index::kDriverQuestions);
  ByteReader in(stored);
  const uint16_t count = in.U16();
  if (!in.Ok() || index >= count) return std::nullopt;
  ByteReader row(stored, kDriverQuestionRows + index * kDriverQuestionRowSize);
  const auto handle = reinterpret_cast<EFI_HII_HANDLE>(row.U64());
  const EFI_STRING_ID prompt = row.U16();
  const EFI_STRING_ID help = row.U16();
  if (!row.Ok() || !IsKnownHandle(handle)) return std::nullopt;
  copy.handle = handle;
  copy.help = help;
  SetPrompt(copy, prompt);
  return std::nullopt;  // The row's own strings; no new one is made.
}

std::optional<std::u16string> RunTimePageLabel(SETUP_CONTROL& copy, size_t index, PageKey listPage,
                                               TemplateMode mode) {
  SETUP_PAGE* page = RunTimePage(index);
  if (!page) return std::nullopt;
  copy.targetPageKey = page->key;
  // The driver's own words for its formset, where it has them, are the row's help.
  if (const auto owner = GetHiiHandleClass(page->handle); owner && owner->classString) {
    const EFI_STRING_ID help =
        AddStringAllLanguages(copy.handle, HiiText(page->handle, owner->classString));
    if (help != kInvalidStringId) copy.help = help;
  }
  if (mode == TemplateMode::Append) {
    gRunTimePagesParent = listPage;
    gDynamicFormSetParentKey = listPage;
  }
  page->parentKey = gRunTimePagesParent;
  return HiiText(page->handle, page->title);
}

// The label in the current language. Those of the kinds that LabelFollowsLanguage names can also
// be had in another.
std::optional<std::u16string> LabelOf(Kind kind, SETUP_CONTROL& copy, size_t index,
                                      PageKey listPage, TemplateMode mode,
                                      std::string_view language = {}) {
  switch (kind) {
    case Kind::BootMenuItem: return GetBootMenuItemName(index, MenuOrder::CachedOrder);
    case Kind::DriverQuestion: return DriverQuestionLabel(copy, index);
    case Kind::LegacyGroup: {
      const BOOT_OPTION* option = LegacyOption(index);
      if (!option) return std::nullopt;
      return OwnTextIn(LegacyGroupLabel(option->BbsDeviceType(), option->description), language);
    }
    case Kind::DriveSecurity: {
      const EFI_STRING_ID label = UpdateHddSecurityVariable(index);
      const HDD_SECURITY_ENTRY* drive = GetHddSecurityEntry(index);
      if (!label || !drive) return std::nullopt;
      UpdateDriveSecurityCache(index);
      return HiiText(drive->hiiHandle, label);
    }
    case Kind::RunTimePages: return RunTimePageLabel(copy, index, listPage, mode);
    case Kind::HealthDriver: return GetDriverHealthDriverText(index, language);
    case Kind::HealthController:
      if (index >= gDriverHealthList.size()) return std::nullopt;
      return GetDriverHealthControllerText(gDriverHealthList[index], language);
    default: return std::nullopt;
  }
}

// Labels made of the driver's own words, which have a text in each language. The others come
// from what devices and drivers call themselves, or have effects that must happen once.
bool LabelFollowsLanguage(Kind kind) {
  return kind == Kind::LegacyGroup || kind == Kind::HealthDriver || kind == Kind::HealthController;
}

// The template's prompt as the format of the copy's, in each language with its own text.
EFI_STRING_ID NumberedPrompt(const SETUP_CONTROL& source, uint16_t number) {
  const auto textIn = [&source](std::string_view language) {
    if (!source.prompt) return std::u16string(kBlankPrompt);
    const Result<std::u16string> text =
        HiiGetStringInLanguage(source.handle, source.prompt, language);
    return text ? *text : HiiText(source.handle, source.prompt);
  };
  const auto numberedIn = [&](std::string_view language) {
    return Format(textIn(language), number);
  };
  const COPY_STRING_KEY key{source.handle, source.prompt, number};
  // A copy built before has its string, which each language rewrites once.
  const auto kept = std::ranges::find(gCopyStrings, key, &COPY_STRING::key);
  if (kept != gCopyStrings.end() && SetStringEachLanguage(source.handle, kept->id, numberedIn)) {
    return kept->id;
  }
  const EFI_STRING_ID id = PutCopyString(key, numberedIn(gCurrentLanguageCode));
  if (id == kInvalidStringId) return id;
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    HiiSetStringLanguage(source.handle, id, language.code, numberedIn(language.code));
  }
  return id;
}

void FillOneOfCopy(SETUP_CONTROL& copy, const SETUP_CONTROL& source, const ConditionTest& test,
                   uint16_t index) {
  SetPrompt(copy, NumberedPrompt(source, index + 1));
  SetControlVarOffset(copy, static_cast<uint16_t>(2 * index));
  bool evaluate = false;
  switch (test.special->kind) {
    // The condition compares the count; the copy itself edits an entry of the order.
    case Kind::BootMenuItem:
      if (copy.variableIndex != variable_index::kBootOrder) break;
      BuildBootOptionList(copy, index);
      evaluate = true;
      break;
    case Kind::Language:
      if (!gLanguages.empty()) BuildLanguageOptionList(copy);
      break;
    case Kind::LegacyGroup:
      BuildLegacyGroupOptionList(copy, index);
      evaluate = true;
      break;
    case Kind::DriverOptions:
      if (copy.variableIndex != variable_index::kDriverOrder) break;
      BuildDriverOptionList(copy, index);
      evaluate = true;
      break;
    default: break;
  }
  if (evaluate && index > 0) EvaluateControlConditions(copy);
}

bool SkipsDisabledItems(VariableIndex index) {
  return index == variable_index::kBootOptionCount || index == variable_index::kBootMenuItemCount;
}

// The row takes the copy: every node that is bound to a control.
void RepointRow(UI_NODE& row, const BoundControl& copy) {
  ForEachUiNode(row, [&copy](UI_NODE& node) {
    UI_NODE_BINDING* binding = node.Binding();
    if (binding && binding->IsControl()) binding->control = copy;
  });
  RaiseDirtyLevel(row, UI_DIRTY_LEVEL::Display);
}

PageKey PageOfList(const UI_NODE& list) {
  const UI_NODE_BINDING* binding = list.Binding();
  const auto* record = binding ? binding->ItemAs<PAGE_NODE_ITEM>() : nullptr;
  return record ? record->pageKey : kRootPageKey;
}

// The tag that the copies share with their template.
bool IsCopyOf(const UI_NODE& row, const SETUP_CONTROL& source) {
  const UI_NODE_BINDING* binding = row.Binding();
  const SETUP_CONTROL* control = binding ? binding->Control() : nullptr;
  return control && binding->control.IsCopy() && control->ordinal == source.ordinal &&
         control->pageKey == source.pageKey;
}

// Where the row's control stands among the page's controls; -1 for a row of no control.
ptrdiff_t PositionOf(const UI_NODE& row, const SETUP_PAGE& page) {
  const UI_NODE_BINDING* binding = row.Binding();
  const SETUP_CONTROL* control = binding && binding->IsControl() ? binding->Control() : nullptr;
  if (!control) return -1;
  for (size_t i = 0; i < page.controls.size(); ++i) {
    const SETUP_CONTROL* candidate = page.controls[i];
    if (candidate == control) return static_cast<ptrdiff_t>(i);
    if (binding->control.IsCopy() && candidate && candidate->ordinal == control->ordinal &&
        candidate->pageKey == control->pageKey) {
      return static_cast<ptrdiff_t>(i);
    }
  }
  return -1;
}

}  // namespace

StringId LegacyGroupLabel(uint16_t deviceType, std::u16string_view description) {
  switch (deviceType) {
    case BBS_FLOPPY: return StringId::FloppyBbsPriorities;
    case BBS_HARDDISK:
      return description == kUsbDescription ? StringId::UsbBbsPriorities
                                            : StringId::HardDriveBbsPriorities;
    case BBS_CDROM: return StringId::CdDvdBbsPriorities;
    case BBS_PCMCIA: return StringId::PcmciaBbsPriorities;
    case BBS_USB: return StringId::UsbBbsPriorities;
    case BBS_EMBED_NETWORK: return StringId::NetworkBbsPriorities;
    case BBS_BEV_DEVICE: return StringId::BevBbsPriorities;
    default: return StringId::UnknownBbsPriorities;
  }
}

void UpdateDriveSecurityCache(size_t drive) {
  if (SetupVariables().size() <= variable_index::kDriveSecurity) return;
  auto record = GetVariableCacheValue<DRIVE_SECURITY_RECORD>(variable_index::kDriveSecurity);
  if (!record) return;
  GetHddSecurityStatus(*record, drive);
  SetVariableCacheRange(variable_index::kDriveSecurity, 0, BytesOf(*record));
}

void FillSpecialLabel(PageKey listPage, SETUP_CONTROL& copy, TemplateMode mode) {
  if (copy.type != CONTROL_TYPE::Submenu) return;
  const ConditionTest test = FindControlConditionTest(copy);
  if (!test.special) return;
  const std::optional<std::u16string> label =
      LabelOf(test.special->kind, copy, test.value, listPage, mode);
  if (!label) return;
  // The copy's prompt may be a string made here already, so the label's key is its list item.
  const uint64_t item =
      kLabelKey | static_cast<uint64_t>(test.special->kind) << kKindShift | test.value;
  const EFI_STRING_ID id = PutCopyString({copy.handle, 0, item}, *label);
  if (id == kInvalidStringId) return;
  SetPrompt(copy, id);
  if (!LabelFollowsLanguage(test.special->kind)) return;
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    const auto text = LabelOf(test.special->kind, copy, test.value, listPage, mode, language.code);
    if (text) HiiSetStringLanguage(copy.handle, id, language.code, *text);
  }
}

void ExpandDynamicControls(UI_NODE& list, UI_NODE** cursor, const SETUP_CONTROL& source,
                           TemplateMode mode) {
  const ConditionTest test = FindControlConditionTest(source);
  const SETUP_VARIABLE* variable = GetSetupVariable(test.variableIndex);
  if (!test.special || !variable || !source.ifr) return;
  if (test.special->tellsDriverFirst) {
    SendQuestionChangedCallback(source.handle, source.questionId, kTellDriverIndex);
  }
  if (test.variableIndex == variable_index::kDriverQuestions) {
    RefreshCachedVariable(test.variableIndex);
  }
  const uint16_t count = CountOf(*variable, test.variableIndex);
  const PageKey listPage = PageOfList(list);
  for (uint16_t index = 0; index < count; ++index) {
    SETUP_CONTROL copy = source;
    if (!CloneControlIfr(copy)) break;
    SetConditionCompareValue(copy, index);
    copy.instance = index;
    const bool oneOf = copy.type == CONTROL_TYPE::OneOf;
    if (!oneOf && SkipsDisabledItems(test.variableIndex) &&
        IsBootMenuItemDisabled(index, MenuOrder::CachedOrder, DisabledBy::CachedOrder)) {
      continue;
    }
    if (oneOf) FillOneOfCopy(copy, source, test, index);
    FillSpecialLabel(listPage, copy, mode);
    const BoundControl bound = BoundControl::OfCopy(std::move(copy));
    if (mode == TemplateMode::Append) {
      BuildControlSubtree(list, bound);
    } else if (cursor && *cursor) {
      RepointRow(**cursor, bound);
      *cursor = (*cursor)->next;
    } else {
      break;
    }
  }
  // The rows now show the names as they are, so a name that changes later keeps its string.
  gVariableCacheChanged = false;
}

void ExpandPageTemplates(UI_NODE& tree, const SETUP_PAGE& page) {
  gDynamicTemplateRebuilt = false;
  UI_NODE* list = FindControlListNode(tree);
  if (!list) return;
  bool expanded = false;
  for (size_t position = 0; position < page.controls.size(); ++position) {
    const SETUP_CONTROL* control = page.controls[position];
    if (!control) continue;
    gDeletionListShown = control->variableIndex == variable_index::kDeleteBootOption ||
                         control->variableIndex == variable_index::kDeleteDriverOption;
    if (GetConditionCompareValue(*control) != kTemplateCompareValue) continue;
    // The rows of the previous copies go, the new ones take their place, and the rows of the
    // controls after the template follow them again.
    std::vector<UI_NODE*> following;
    for (UI_NODE* row = list->firstChild; row;) {
      UI_NODE* next = row->next;
      if (IsCopyOf(*row, *control)) {
        FreeMenuNodeTree(row);
      } else if (PositionOf(*row, page) > static_cast<ptrdiff_t>(position)) {
        RemoveUiNodeChild(*list, *row);
        following.push_back(row);
      }
      row = next;
    }
    ExpandDynamicControls(*list, nullptr, *control, TemplateMode::Append);
    for (UI_NODE* row : following) AppendUiNodeChild(*list, *row);
    expanded = true;
  }
  if (!expanded) return;
  StyleControlList(*list);
  gDynamicTemplateRebuilt = true;
  RaiseDirtyLevel(tree, UI_DIRTY_LEVEL::Rebuild);
}

}  // namespace qx
