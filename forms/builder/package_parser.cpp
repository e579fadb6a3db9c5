#include "forms/builder/package_parser.h"

#include <algorithm>

#include "forms/builder/builder.h"
#include "forms/builder/form_links.h"
#include "forms/builder/form_parser.h"
#include "forms/builder/root_page.h"
#include "forms/controls/refresh_events.h"
#include "forms/front_end.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_blob.h"
#include "forms/model/setup_data.h"

namespace qx {
namespace {

constexpr size_t kReportedControlCount = 0xFFFE;

// A page's own list of the conditions around it only saves a walk; deeper nests take the walk.
constexpr size_t kMaxListedConditions = 16;

// True when the opcode gave the subclass.
bool ReadClassOpcode(IfrOp op, FORMSET_INFO& info) {
  if (!op.Is(EFI_IFR_GUID_OP)) return false;
  const auto extension = op.As<EFI_IFR_GUID_EXTENSION>();
  if (extension.ExtendOpCode == EFI_IFR_EXTEND_OP_CLASS) info.formSetClass = extension.Value;
  if (extension.ExtendOpCode == EFI_IFR_EXTEND_OP_SUBCLASS) info.subclass = extension.Value;
  return extension.ExtendOpCode == EFI_IFR_EXTEND_OP_SUBCLASS;
}

// False for a FORM_MAP without any method.
bool ReadTitle(SETUP_PAGE& page) {
  if (page.form.Is(EFI_IFR_FORM_OP)) {
    page.title = IfrGetTitleStringId(page.form);
    return true;
  }
  const auto methods = ElementsFrom<EFI_IFR_FORM_MAP_METHOD>(page.form.Tail<EFI_IFR_FORM_MAP>());
  if (methods.empty()) return false;
  const auto standard = std::ranges::find_if(methods, [](const EFI_IFR_FORM_MAP_METHOD& method) {
    return EFI_GUID(method.MethodIdentifier) == EFI_HII_STANDARD_FORM_GUID;
  });
  page.standardFormMap = standard != methods.end();
  page.title = (page.standardFormMap ? *standard : methods.front()).MethodTitle;
  return true;
}

bool BlobPlaces(const EFI_GUID& formSet) {
  return std::ranges::any_of(GetSetupBlob().pages, [&](const BlobPage& page) {
    return GetFormSetGuid(page.record) == formSet;
  });
}

class PackageParser {
 public:
  PackageParser(HII_HANDLE_ENTRY& entry, const EFI_IFR_FORM_SET& formSet)
      : entry_(entry),
        info_{formSet.Guid},
        title_(formSet.FormSetTitle),
        classGuid_(formSet.FirstClassGuid),
        varStores_(entry, info_.guid) {}

  EFI_STATUS Parse() {
    const EFI_STATUS status = ReadForms();
    if (forms_.empty()) return status;
    AssignKeys();
    LinkForms();
    const bool unplaced = !BlobPlaces(info_.guid);
    if (unplaced) PlaceTopPage(forms_.front().page);
    AddFormSetRootLink(entry_.handle, forms_.front().page.key);
    for (Form& form : forms_) Store(form);
    FollowReplacedPages();
    if (EFI_ERROR(status)) return status;
    return unplaced && !gSendFormRequest && IsOfKind(EFI_HII_DRIVER_HEALTH_FORMSET_GUID)
               ? EFI_ABORTED
               : EFI_SUCCESS;
  }

 private:
  struct Form {
    SETUP_PAGE page;
    std::vector<SETUP_CONTROL> controls;
  };

  EFI_STATUS ReadForms() {
    std::vector<IfrOp> scopes;
    std::vector<IfrOp> conditions;
    for (IfrOp op = entry_.package.FormSet().Next(); op;) {
      if (IsForm(op)) {
        if (const EFI_STATUS status = ReadForm(op, conditions); EFI_ERROR(status)) return status;
        op = op.NextSibling();
        continue;
      }
      if (op.IsEnd()) {
        if (scopes.empty()) break;
        if (IsDisplayCondition(scopes.back())) conditions.pop_back();
        scopes.pop_back();
      } else if (op.OpensScope()) {
        scopes.push_back(op);
        if (IsDisplayCondition(op)) conditions.push_back(op);
      }
      if (IsVarStore(op)) varStores_.AddVarStoreVariable(op);
      ReadClassOpcode(op, info_);
      op = op.Next();
    }
    return EFI_SUCCESS;
  }

  EFI_STATUS ReadForm(IfrOp op, const std::vector<IfrOp>& conditions) {
    if (SetupPages().size() + forms_.size() >= kNoPageKey ||
        CountControlRecords() + controlCount_ >= kMaxControlRecords) {
      return EFI_OUT_OF_RESOURCES;
    }
    SETUP_PAGE page{.handle = entry_.handle,
                    .formSetIndex = GetFormSetInfoIndex(info_),
                    .formId = op.As<EFI_IFR_FORM>().FormId,
                    .form = op,
                    .ifrBytes = entry_.package};
    if (!ReadTitle(page)) return EFI_INVALID_PARAMETER;
    if (conditions.size() <= kMaxListedConditions) page.formConditions = conditions;

    auto controls =
        ParseControls(page, conditions.empty() ? IfrOp() : conditions.front(), varStores_,
                      kMaxControlRecords - CountControlRecords() - controlCount_);
    controlCount_ += controls.size();
    forms_.push_back({std::move(page), std::move(controls)});
    return EFI_SUCCESS;
  }

  void AssignKeys() {
    std::vector<SETUP_PAGE*> removed;
    for (SETUP_PAGE& page : SetupPages()) {
      if (page.removed) removed.push_back(&page);
    }
    for (Form& form : forms_) {
      const auto old = std::ranges::find(removed, form.page.formId, &SETUP_PAGE::formId);
      const bool fits = old != removed.end() && (*old)->controls.size() == form.controls.size();
      form.page.key = fits ? (*old)->key : AppendPageRecord()->key;
      if (old == removed.end()) continue;
      if (!fits) replacedKeys_.emplace_back((*old)->key, form.page.key);
      removed.erase(old);
    }
  }

  void LinkForms() {
    std::vector<IfrOp> opcodes;
    for (const Form& form : forms_) opcodes.push_back(form.page.form);
    const FormLinkTable links(opcodes);
    for (size_t index = 0; index < forms_.size(); ++index) {
      if (index != 0) forms_[index].page.parentKey = forms_[links.ParentOf(index)].page.key;
      for (SETUP_CONTROL& control : forms_[index].controls) {
        if (!control.ifr.Is(EFI_IFR_REF_OP)) continue;
        if (control.ifr.Length() < offsetof(EFI_IFR_REF, QuestionId)) continue;
        const auto target = links.FindForm(control.ifr.As<EFI_IFR_REF>().FormId);
        control.targetPageKey = target ? forms_[*target].page.key : kRootPageKey;
      }
    }
  }

  bool IsOfKind(const EFI_GUID& kind) const { return classGuid_ == kind || info_.guid == kind; }

  void PlaceTopPage(SETUP_PAGE& page) const {
    const bool ordinary = !IsOfKind(EFI_HII_DRIVER_HEALTH_FORMSET_GUID) &&
                          !IsOfKind(EFI_HII_USER_CREDENTIAL_FORMSET_GUID);
    page.title = title_;
    if (gSendFormRequest) {
      const auto& wanted = gSendFormRequest->formSetGuid;
      page.hidden = wanted ? *wanted != info_.guid : !ordinary;
      return;
    }
    page.hidden = true;
    page.unplaced = ordinary;
    if (ordinary) page.parentKey = gDynamicFormSetParentKey;
  }

  static void Store(Form& form) {
    SETUP_PAGE& page = SetupPages()[form.page.key];
    page = form.page;
    for (SETUP_CONTROL& control : form.controls) {
      control.pageKey = page.key;
      page.controls.push_back(AppendControlRecord(std::move(control)));
      RegisterRefreshEventGroup(*page.controls.back());
    }
    NotePagesChanged();
    if (page.controls.size() >= kReportedControlCount) {
      ShowUnrecoverableError(StringId::TooManyControls);
    }
  }

  void FollowReplacedPages() const {
    for (const auto& [from, to] : replacedKeys_) {
      if (gDynamicFormSetParentKey == from) gDynamicFormSetParentKey = to;
      for (SETUP_PAGE& page : SetupPages()) {
        if (page.parentKey == from) page.parentKey = to;
        if (!page.handle) continue;
        for (SETUP_CONTROL* control : page.controls) {
          if (control->targetPageKey == from) control->targetPageKey = to;
        }
      }
    }
  }

  HII_HANDLE_ENTRY& entry_;
  FORMSET_INFO info_;
  EFI_STRING_ID title_;
  EFI_GUID classGuid_;
  VarStoreMap varStores_;
  std::vector<Form> forms_;
  size_t controlCount_ = 0;
  std::vector<std::pair<PageKey, PageKey>> replacedKeys_;
};

}  // namespace

std::optional<HII_HANDLE_CLASS> GetHiiHandleClass(EFI_HII_HANDLE handle) {
  const auto entry = std::ranges::find(gHiiHandleEntries, handle, &HII_HANDLE_ENTRY::handle);
  if (!handle || entry == gHiiHandleEntries.end() || !entry->package) return std::nullopt;
  const IfrOp formSet = entry->package.FormSet();
  if (!formSet.Is(EFI_IFR_FORM_SET_OP)) return std::nullopt;
  return HII_HANDLE_CLASS{ReadFormSetClass(formSet), formSet.As<EFI_IFR_FORM_SET>().Help};
}

FORMSET_INFO ReadFormSetClass(IfrOp formSet) {
  FORMSET_INFO info{formSet.As<EFI_IFR_FORM_SET>().Guid};
  for (const IfrOp op : formSet.Scope()) {
    if (ReadClassOpcode(op, info)) break;
  }
  return info;
}

EFI_STATUS ParseFormsPackage(HII_HANDLE_ENTRY& entry) {
  const IfrOp op = entry.package.FormSet();
  if (!op.Is(EFI_IFR_FORM_SET_OP)) return EFI_UNSUPPORTED;
  entry.parsed = true;
  const auto formSet = op.As<EFI_IFR_FORM_SET>();
  const EFI_GUID classGuid = formSet.FirstClassGuid;
  if (classGuid != EFI_HII_PLATFORM_SETUP_FORMSET_GUID &&
      classGuid != EFI_HII_DRIVER_HEALTH_FORMSET_GUID) {
    return EFI_ABORTED;
  }
  return PackageParser(entry, formSet).Parse();
}

}  // namespace qx
