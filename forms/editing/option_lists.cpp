#include "forms/editing/option_lists.h"

#include <algorithm>
#include <vector>

#include "core/boot/legacy/device_order.h"
#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "core/variables/variable_cache.h"
#include "forms/controls/control_copy.h"
#include "forms/ifr/ifr_fields.h"

namespace qx {
namespace {

constexpr uint8_t kChoiceFlags = EFI_IFR_TYPE_NUM_SIZE_16;
constexpr uint8_t kDefaultChoiceFlags = kChoiceFlags | EFI_IFR_OPTION_DEFAULT;

// The strings that name the options of one list. HII strings can never be removed, so those made
// for the list's own package are used again.
class NameStrings {
 public:
  void BelongTo(EFI_HII_HANDLE handle) {
    if (std::exchange(handle_, handle) != handle) ids_.clear();
  }

  EFI_STRING_ID Get(EFI_HII_HANDLE handle, size_t index, const std::u16string& name) {
    if (handle != handle_) return AddStringAllLanguages(handle, name);
    if (index >= ids_.size()) ids_.resize(index + 1, kInvalidStringId);

    EFI_STRING_ID& id = ids_[index];
    const auto text =
        id == kInvalidStringId ? std::nullopt : HiiGetStringCurrentLanguage(handle, id);
    if (text == name) return id;
    // After a change, rows that are still shown may be using the old text.
    id = !text || gVariableCacheChanged ? AddStringAllLanguages(handle, name)
                                        : PutStringAllLanguages(handle, id, name);
    return id;
  }

 private:
  EFI_HII_HANDLE handle_ = nullptr;
  std::vector<EFI_STRING_ID> ids_;
};

NameStrings gBootOptionNames;
NameStrings gDriverOptionNames;
NameStrings gDisabledName;

bool OfferChoices(SETUP_CONTROL& control, std::vector<GeneratedOption> choices, size_t selected,
                  uint16_t marker) {
  if (selected < choices.size()) choices[selected].flags = kDefaultChoiceFlags;
  gDisabledName.BelongTo(control.handle);
  choices.push_back(
      {gDisabledName.Get(control.handle, 0, OwnText(StringId::Disabled)), marker, kChoiceFlags});
  if (!CloneControlIfrForOptions(control, choices)) return false;
  control.help = IfrGetHelpStringId(control.ifr);
  return true;
}

// Our copies of other packages' strings. The database keeps a string as long as its package, so a
// list that is built again takes the copy it had, and our package does not grow with each visit.
struct OWN_STRING_COPY {
  EFI_HII_HANDLE handle;
  EFI_STRING_ID id;
  EFI_STRING_ID own;
};
std::vector<OWN_STRING_COPY> gOwnCopies;

// Each language keeps its own text, so that the copy follows a change of language.
EFI_STRING_ID CopyToOwnStrings(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  const auto kept = std::ranges::find_if(gOwnCopies, [&](const OWN_STRING_COPY& copy) {
    return copy.handle == handle && copy.id == id;
  });
  const bool isKept = kept != gOwnCopies.end();
  const std::u16string shown = HiiText(handle, id);
  const auto textIn = [&](std::string_view language) {
    return HiiGetStringInLanguage(handle, id, language).ValueOr(shown);
  };
  // A kept copy takes each language's text at once; a new one is first made in all of them.
  if (isKept && SetStringEachLanguage(gOwnHiiHandle, kept->own, textIn)) return kept->own;
  const EFI_STRING_ID own =
      PutStringAllLanguages(gOwnHiiHandle, isKept ? kept->own : kNewStringId, shown);
  if (own == kInvalidStringId) return own;
  if (!isKept) gOwnCopies.push_back({handle, id, own});
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    if (const auto text = HiiGetStringInLanguage(handle, id, language.code)) {
      HiiSetStringLanguage(gOwnHiiHandle, own, language.code, *text);
    }
  }
  return own;
}

}  // namespace

void BuildBootOptionList(SETUP_CONTROL& control, size_t selected) {
  gBootOptionNames.BelongTo(control.handle);
  std::vector<GeneratedOption> choices;
  for (size_t i = 0; i < gBootOptions.size(); ++i) {
    choices.push_back(
        {GetBootOptionStringId(control.handle, i), gBootOptions[i].number, kChoiceFlags});
  }
  OfferChoices(control, std::move(choices), selected, gUnusedBootNumber);
}

void BuildDriverOptionList(SETUP_CONTROL& control, size_t selected) {
  gDriverOptionNames.BelongTo(control.handle);
  std::vector<GeneratedOption> choices;
  for (size_t i = 0; i < gDriverOptions.size(); ++i) {
    choices.push_back(
        {GetDriverOptionStringId(control.handle, i), gDriverOptions[i].number, kChoiceFlags});
  }
  OfferChoices(control, std::move(choices), selected, gUnusedDriverNumber);
}

void BuildLegacyGroupOptionList(SETUP_CONTROL& control, size_t selected) {
  const BOOT_OPTION* option = CurrentLegacyOption();
  if (!option) return;
  std::vector<GeneratedOption> choices;
  for (const LEGACY_DEVICE_ENTRY& device : option->groupDevices) {
    choices.push_back(
        {AddStringAllLanguages(control.handle, device.name), device.bbsIndex, kChoiceFlags});
  }
  if (!OfferChoices(control, std::move(choices), selected, gUnusedBootNumber)) return;

  if (control.type != CONTROL_TYPE::OneOf) return;
  const size_t firstDevice = option->groupOffset + LEGACY_DEVICE_GROUP::kEntriesOffset;
  SetControlVarOffset(control, static_cast<uint16_t>(firstDevice + IfrGetVarOffset(control)));
}

void BuildLanguageOptionList(SETUP_CONTROL& control) {
  std::vector<GeneratedOption> choices;
  for (LANGUAGE_ENTRY& language : gLanguages) {
    // The language list put each name into every language when it was read, and nothing writes
    // it since: setting it again in each language would only rewrite the package.
    if (HiiGetStringCurrentLanguage(gOwnHiiHandle, language.nameId) != language.name) {
      language.nameId = PutStringAllLanguages(gOwnHiiHandle, language.nameId, language.name);
    }
    choices.push_back({language.nameId, static_cast<uint16_t>(choices.size()), kChoiceFlags});
  }
  if (!CloneControlIfrForOptions(control, choices)) return;

  SetControlPrompt(control, CopyToOwnStrings(control.handle, IfrGetPromptStringId(control.ifr)));
  control.help = CopyToOwnStrings(control.handle, IfrGetHelpStringId(control.ifr));
  control.handle = gOwnHiiHandle;
}

EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE handle, size_t index) {
  return gBootOptionNames.Get(handle, index, GetBootOptionDisplayName(gBootOptions[index]));
}

EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE handle, size_t index) {
  return gDriverOptionNames.Get(handle, index, gDriverOptions[index].description);
}

}  // namespace qx
