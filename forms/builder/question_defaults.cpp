#include "forms/builder/question_defaults.h"

#include <algorithm>

#include "core/strings/hii_strings.h"
#include "forms/ifr/ifr_fields.h"

namespace qx {
namespace {

constexpr EFI_GUID kCheckboxMarkerGuid = "7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"_guid;

// Not the standard's manufacturing class, whose values are kept among the extra defaults only.
constexpr uint16_t kManufacturingDefaultId = 0x20;

// An ACTION under a SUPPRESS_IF that compares with this is refreshed at every tick.
constexpr uint16_t kLiveActionCompareValue = 11;

Bytes Resized(ByteView value, size_t size) {
  Bytes bytes(size);
  CopyBytes(bytes, value);
  return bytes;
}

// The bytes of a value of this type; empty for a type that has none.
Bytes ConvertDefaultValue(const SETUP_CONTROL& control, uint8_t type, ByteView value) {
  switch (type) {
    case EFI_IFR_TYPE_NUM_SIZE_8:
    case EFI_IFR_TYPE_NUM_SIZE_16:
    case EFI_IFR_TYPE_NUM_SIZE_32:
    case EFI_IFR_TYPE_NUM_SIZE_64:
    case EFI_IFR_TYPE_BOOLEAN: return Resized(value, IfrGetNumberWidth(type));
    case EFI_IFR_TYPE_TIME: return Resized(value, sizeof(EFI_HII_TIME));
    case EFI_IFR_TYPE_DATE: return Resized(value, sizeof(EFI_HII_DATE));
    case EFI_IFR_TYPE_REF: return Resized(value, sizeof(EFI_HII_REF));
    case EFI_IFR_TYPE_BUFFER: return CopyOf(value);
    case EFI_IFR_TYPE_STRING: {
      if (!control.ifr.Is(EFI_IFR_STRING_OP, EFI_IFR_PASSWORD_OP)) {
        return Resized(value, sizeof(EFI_STRING_ID));
      }
      const auto text = HiiGetStringCurrentLanguage(control.handle, RecordFrom<uint16_t>(value));
      return Resized(BytesOfElements(text.value_or(u"")), IfrGetStorageWidth(control.ifr));
    }
    default: return {};
  }
}

// The number of a DEFAULT { VALUE { constant } }; empty for any other expression.
Bytes ConstantOfDefault(IfrOp op) {
  const IfrOp value = op.Next();
  const IfrOp constant = value.Next();
  const bool alone = op.OpensScope() && value.Is(EFI_IFR_VALUE_OP) && value.OpensScope() &&
                     constant.Next().IsEnd();
  if (!alone || constant.Code() < EFI_IFR_UINT8_OP || constant.Code() > EFI_IFR_UINT64_OP)
    return {};
  return Resized(constant.Tail<EFI_IFR_OP_HEADER>(),
                 IfrGetNumberWidth(constant.Code() - EFI_IFR_UINT8_OP));
}

// Both defaults take the question's own size, so that loading one neither leaves part of the value
// nor reaches into its neighbour.
void SetDefault(SETUP_CONTROL& control, Bytes& slot, Bytes value, uint16_t extent) {
  if (value.empty()) return;
  const size_t size = extent != 0 ? extent : value.size();
  slot = std::move(value);
  control.standardDefault.resize(size);
  control.manufacturingDefault.resize(size);
}

void ReadOption(SETUP_CONTROL& control, IfrOp op, uint16_t extent) {
  const auto option = op.As<EFI_IFR_ONE_OF_OPTION>();
  const auto value = [&] {
    return ConvertDefaultValue(control, option.Type, op.Tail<EFI_IFR_ONE_OF_OPTION>());
  };
  // An option of an ordered list is one entry, not the whole value.
  if (control.ifr.Is(EFI_IFR_ORDERED_LIST_OP) && option.Type != EFI_IFR_TYPE_BUFFER) extent = 0;
  if (option.Flags & EFI_IFR_OPTION_DEFAULT) {
    SetDefault(control, control.standardDefault, value(), extent);
  }
  if (option.Flags & EFI_IFR_OPTION_DEFAULT_MFG) {
    SetDefault(control, control.manufacturingDefault, value(), extent);
  }
}

void ReadDefault(SETUP_CONTROL& control, IfrOp op, uint16_t extent) {
  const auto fields = op.As<EFI_IFR_DEFAULT>();
  const bool computed =
      fields.Type == EFI_IFR_TYPE_OTHER || (fields.Type > EFI_IFR_TYPE_BUFFER && op.OpensScope());
  Bytes value = !computed ? ConvertDefaultValue(control, fields.Type, op.Tail<EFI_IFR_DEFAULT>())
                : fields.Type == EFI_IFR_TYPE_OTHER ? ConstantOfDefault(op)
                                                    : Bytes();
  control.defaultIsExpression |= computed && value.empty();
  control.extraDefaults.push_back(
      {fields.DefaultId, value.size() <= sizeof(uint64_t) ? RecordFrom<uint64_t>(value) : 0});
  if (fields.DefaultId == EFI_HII_DEFAULT_CLASS_STANDARD) {
    SetDefault(control, control.standardDefault, std::move(value), extent);
  } else if (fields.DefaultId == kManufacturingDefaultId) {
    SetDefault(control, control.manufacturingDefault, std::move(value), extent);
  }
}

}  // namespace

void ReadControlDefaults(SETUP_CONTROL& control) {
  const uint16_t extent = GetQuestionExtent(control.ifr);
  if (control.ifr.Is(EFI_IFR_CHECKBOX_OP)) {
    const uint8_t flags = control.ifr.As<EFI_IFR_FLAGGED_QUESTION>().Flags;
    if (flags & EFI_IFR_CHECKBOX_DEFAULT) SetDefault(control, control.standardDefault, {1}, extent);
    if (flags & EFI_IFR_CHECKBOX_DEFAULT_MFG) {
      SetDefault(control, control.manufacturingDefault, {1}, extent);
    }
  }
  for (const IfrOp op : control.ifr.Scope()) {
    if (op.Is(EFI_IFR_ONE_OF_OPTION_OP)) ReadOption(control, op, extent);
    if (op.Is(EFI_IFR_DEFAULT_OP)) ReadDefault(control, op, extent);
  }
}

void ReadControlFlags(SETUP_CONTROL& control) {
  if (IsQuestion(control.ifr)) {
    const uint8_t flags = control.ifr.As<EFI_IFR_QUESTION>().Flags;
    control.readOnly |= (flags & EFI_IFR_FLAG_READ_ONLY) != 0;
    control.callback = flags & EFI_IFR_FLAG_CALLBACK;
    control.resetRequired = flags & EFI_IFR_FLAG_RESET_REQUIRED;
  }
  if (IfrGetClockStorage(control.ifr) == EFI_QF_STORAGE_TIME) {
    control.refreshTicks = kRefreshTicksPerSecond;
  }
  if (control.ifr.Is(EFI_IFR_ACTION_OP) &&
      GetSuppressIfCompareValue(control.condition, control.ifr) == kLiveActionCompareValue) {
    control.refreshTicks = 1;
  }
  for (const IfrOp op : control.ifr.Scope()) {
    switch (op.Code()) {
      case EFI_IFR_LOCKED_OP: control.readOnly = true; break;
      case EFI_IFR_REFRESH_ID_OP: control.hasRefreshId = true; break;
      case EFI_IFR_VARSTORE_DEVICE_OP: control.devicePath = op.Operand<EFI_STRING_ID>(); break;
      case EFI_IFR_REFRESH_OP:
        control.refreshTicks = std::min(op.Operand<uint8_t>() * kRefreshTicksPerSecond, UINT8_MAX);
        break;
    }
  }
}

CONTROL_TYPE GetCheckboxControlType(IfrOp checkbox) {
  for (const IfrOp op : checkbox.Scope()) {
    if (op.Is(EFI_IFR_GUID_OP) && op.Operand<EFI_GUID>() == kCheckboxMarkerGuid) {
      return CONTROL_TYPE::MarkedCheckbox;
    }
  }
  return CONTROL_TYPE::Checkbox;
}

}  // namespace qx
