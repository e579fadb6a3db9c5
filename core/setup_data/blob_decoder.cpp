#include "core/setup_data/blob_decoder.h"

#include <algorithm>

#include "core/setup_data/blob_format.h"
#include "runtime/byte_reader.h"
#include "runtime/text.h"

namespace qx {
namespace {

constexpr size_t kDeepestPage = 32;

SETUP_VARIABLE ToVariable(const blob::Variable& stored) {
  SETUP_VARIABLE variable;
  variable.guid = stored.guid;
  variable.name = TextFromBytes(BytesOf(stored.name)).substr(0, kMaxVariableNameLength);
  variable.attributes = stored.attributes;
  variable.varStoreId = stored.varStoreId;
  variable.size = stored.size;
  variable.varStoreInfo = stored.varStoreInfo;
  variable.notWrittenBack = stored.flags & blob::kVariableNotWrittenBack;
  variable.cacheOnly = stored.flags & blob::kVariableCacheOnly;
  variable.efiVarStore = stored.flags & blob::kVariableEfiVarStore;
  variable.nameValue = stored.flags & blob::kVariableNameValue;
  return variable;
}

SPECIAL_VARSTORE_ENTRY ToSpecialEntry(const blob::SpecialVariable& stored) {
  SPECIAL_VARSTORE_ENTRY entry;
  entry.guid = stored.guid;
  entry.paths = TextFromBytes(BytesOf(stored.paths));
  entry.kind = static_cast<SPECIAL_VARSTORE_ENTRY::Kind>(stored.kind);
  entry.itemList = stored.flags & blob::kSpecialItemList;
  entry.bootsFirmwareFile = stored.flags & blob::kSpecialBootsFirmwareFile;
  entry.bootsPath = stored.flags & blob::kSpecialBootsPath;
  entry.tellsDriverFirst = stored.flags & blob::kSpecialTellsDriver;
  return entry;
}

SETUP_PAGE ToPage(const blob::Page& stored) {
  SETUP_PAGE page;
  page.formSetIndex = stored.formSetIndex;
  page.formId = stored.formId;
  page.title = stored.title;
  page.key = stored.key;
  page.parentKey = stored.parentKey;
  page.hidden = stored.flags & blob::kPageHidden;
  page.modal = stored.flags & blob::kPageModal;
  page.unplaced = stored.flags & blob::kPageUnplaced;
  page.standardFormMap = stored.flags & blob::kPageStandardFormMap;
  return page;
}

SETUP_CONTROL ToControl(const blob::Control& stored) {
  SETUP_CONTROL control;
  control.type = static_cast<CONTROL_TYPE>(stored.type & blob::kControlTypeMask);
  control.pageKey = stored.pageKey;
  control.variableIndex = stored.variableIndex;
  control.questionId = stored.questionId;
  control.prompt = stored.prompt;
  control.help = stored.help;
  control.devicePath = stored.devicePath;
  control.targetPageKey = stored.targetPageKey;
  control.targetQuestionId = stored.targetQuestionId;
  control.ordinal = stored.ordinal;
  control.valid = stored.flags & blob::kControlValid;
  control.resetRequired = stored.flags & blob::kControlResetRequired;
  control.readOnly = stored.flags & blob::kControlReadOnly;
  control.callback = stored.flags & blob::kControlCallback;
  control.defaultIsExpression = stored.flags & blob::kControlDefaultIsExpression;
  control.hasRefreshId = stored.flags & blob::kControlHasRefreshId;
  control.hasValueExpressions = stored.flags & blob::kControlHasValueExpressions;
  control.userAccess = static_cast<UserAccess>((stored.flags & blob::kControlAccessMask) >>
                                               blob::kControlAccessShift);
  control.refreshTicks = static_cast<uint8_t>(stored.flags >> blob::kControlRefreshShift);
  return control;
}

// Reads the records one by one; after the first fault it reads no more.
class BlobDecoder {
 public:
  explicit BlobDecoder(ByteView bytes) : bytes_(bytes), allowance_(2 * bytes.size()) {}

  std::optional<SetupBlob> Decode() {
    header_ = RecordAt<blob::SETUP_DATA_HEADER>(0);
    SetupBlob result;
    result.formSetGuid = header_.formSetGuid;
    for (const size_t offset : ListAt(header_.variableList, header_.variableList)) {
      result.variables.push_back(ToVariable(RecordAt<blob::Variable>(offset)));
    }
    for (const size_t offset : ListAt(header_.specialList, header_.specialList)) {
      result.specialVariables.push_back(ToSpecialEntry(RecordAt<blob::SpecialVariable>(offset)));
    }
    for (const size_t offset : ListAt(header_.formSetList, header_.formSetList)) {
      result.formSets.push_back(FormSetAt(offset, result.formSets.size()));
    }
    for (const size_t offset : ListAt(header_.pageList, 0)) result.pages.push_back(PageAt(offset));
    if (!ok_) return std::nullopt;
    return result;
  }

 private:
  // Offsets that name one record over and over could otherwise make a small blob fill the pool.
  ByteView BytesAt(size_t offset, size_t size) {
    ok_ = ok_ && FitsInside(offset, size, bytes_.size()) && size <= allowance_;
    if (!ok_) return {};
    allowance_ -= size;
    return bytes_.subspan(offset, size);
  }

  template <typename T>
  T RecordAt(size_t offset) {
    return RecordFrom<T>(BytesAt(offset, sizeof(T)));
  }

  std::vector<size_t> OffsetsAt(size_t offset, size_t count, size_t base) {
    std::vector<size_t> offsets;
    for (ByteReader in(BytesAt(offset, count * sizeof(uint32_t))); !in.AtEnd();) {
      offsets.push_back(base + in.U32());
    }
    return offsets;
  }

  std::vector<size_t> ListAt(size_t offset, size_t base) {
    return OffsetsAt(offset + sizeof(uint32_t), RecordAt<uint32_t>(offset), base);
  }

  BlobFormSet FormSetAt(size_t offset, size_t row) {
    const auto stored = RecordAt<blob::FormSet>(offset);
    BlobFormSet formSet{{stored.guid, stored.formSetClass, stored.subclass}};
    if (row == 0) return formSet;
    const size_t entry = header_.packageLengths + (row - 1) * sizeof(blob::PackageLength);
    ok_ = ok_ && FitsInside(entry, sizeof(blob::PackageLength), header_.specialList);
    formSet.packageLength = RecordAt<blob::PackageLength>(entry).length;
    return formSet;
  }

  BlobPage PageAt(size_t offset) {
    const auto stored = RecordAt<blob::Page>(offset);
    BlobPage page{ToPage(stored)};
    for (const size_t control :
         OffsetsAt(offset + sizeof stored, stored.controlCount, header_.controlRegion)) {
      if (ok_) page.controls.push_back(ControlAt(control));
    }
    return page;
  }

  BlobControl ControlAt(size_t offset) {
    const auto stored = RecordAt<blob::Control>(offset);
    BlobControl control{ToControl(stored), stored.ifrOffset, stored.conditionDistance};
    const size_t size = stored.defaultSize;
    ByteReader in(BytesAt(offset + sizeof stored,
                          2 * size + stored.extraDefaultCount * (sizeof(uint16_t) + size)));
    control.record.manufacturingDefault = CopyOf(in.Bytes(size));
    control.record.standardDefault = CopyOf(in.Bytes(size));
    while (!in.AtEnd()) {
      control.record.extraDefaults.push_back({in.U16(), RecordFrom<uint64_t>(in.Bytes(size))});
    }
    return control;
  }

  ByteView bytes_;
  size_t allowance_;
  blob::SETUP_DATA_HEADER header_{};
  bool ok_ = true;
};

bool LeadsToRoot(const SetupBlob& blob, size_t key) {
  for (size_t depth = 0; depth < kDeepestPage && key < blob.pages.size(); ++depth) {
    if (key == kRootPageKey) return true;
    key = blob.pages[key].record.parentKey;
  }
  return false;
}

bool IsConsistent(const SetupBlob& blob, size_t key) {
  const BlobPage& page = blob.pages[key];
  const auto isConsistentControl = [&blob](const BlobControl& control) {
    const SETUP_CONTROL& record = control.record;
    return record.variableIndex < blob.variables.size() && record.pageKey < blob.pages.size() &&
           (record.targetPageKey == kNoPageKey || record.targetPageKey < blob.pages.size());
  };
  // The root page leads to itself at once, so its own parent is checked apart.
  return page.record.key == key && page.record.formSetIndex < blob.formSets.size() &&
         page.record.parentKey < blob.pages.size() && LeadsToRoot(blob, key) &&
         std::all_of(page.controls.begin(), page.controls.end(), isConsistentControl);
}

}  // namespace

std::optional<SetupBlob> DecodeSetupDataHeader(ByteView bytes) {
  auto blob = BlobDecoder(bytes).Decode();
  if (!blob || blob->variables.empty() || blob->pages.empty()) return std::nullopt;
  for (size_t key = 0; key < blob->pages.size(); ++key) {
    if (!IsConsistent(*blob, key)) return std::nullopt;
  }
  return blob;
}

}  // namespace qx
