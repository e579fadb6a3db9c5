// Writes IFR opcode by opcode, for forms that the forms compiler would refuse or cannot express.
// A scope is written as the opcode called with its children: `Form(1)(Checkbox(2, 0), ...)`.
#pragma once

#include <string_view>

#include "runtime/bytes.h"
#include "uefi/ifr.h"

namespace qx::ifr {

inline constexpr EFI_GUID kFormSetGuid = "0F5E7A11-6C0D-4B7E-9A43-2D81C5E0B6F4"_guid;
inline constexpr EFI_VARSTORE_ID kStoreId = 1;
inline constexpr EFI_STRING_ID kFormSetTitle = 1;
inline constexpr EFI_STRING_ID kPrompt = 2;

// A run of encoded opcodes. Appending joins runs unchanged, so a child's scope must be complete
// before it is added to its parent.
struct Ifr {
  Bytes bytes;

  Ifr& operator+=(const Ifr& more) {
    bytes.insert(bytes.end(), more.bytes.begin(), more.bytes.end());
    return *this;
  }
  friend Ifr operator+(Ifr first, const Ifr& second) { return first += second; }

  template <typename... Children>
  Ifr operator()(const Children&... children) const {
    // Works on a copy, so shared constants such as SuppressIf can be used again and again.
    Ifr scope = *this;
    // The second byte holds the length in its low 7 bits and the scope flag on top, so True()
    // starts with 0x46, 0x82. Only the first opcode is marked, so call this on a single opcode. A
    // call without children still opens and closes a scope.
    scope.bytes[1] |= EFI_IFR_SCOPE;
    ((scope += children), ...);
    return scope += {{EFI_IFR_END_OP, sizeof(EFI_IFR_OP_HEADER)}};
  }
};

inline Ifr Field(const Ifr& bytes) {
  return bytes;
}
// A string_view carries no terminator, so one is added here.
inline Ifr Field(std::string_view name) {
  return Ifr{CopyOf(BytesOfElements(name))} + Ifr{{0}};
}
// Copies the value as it lies in memory, so the argument's type decides the field's width. That is
// why callers write uint8_t{1}: a plain 1 would take four bytes.
template <PlainRecord T>
Ifr Field(const T& value) {
  return {CopyOf(BytesOf(value))};
}

template <typename... Fields>
Ifr Op(uint8_t code, const Fields&... fields) {
  Ifr op{{code, 0}};
  ((op += Field(fields)), ...);
  // Filled in last, when the size is known. It counts the 2-byte header, so Form(1) gives 2 + 2 +
  // 2 = 6. The top bit belongs to the scope flag, so an opcode must stay below 128 bytes.
  op.bytes[1] = static_cast<uint8_t>(op.bytes.size());
  return op;
}

inline Ifr FormSet(const EFI_GUID& guid = kFormSetGuid,
                   const EFI_GUID& classGuid = EFI_HII_PLATFORM_SETUP_FORMSET_GUID) {
  return Op(EFI_IFR_FORM_SET_OP, guid, kFormSetTitle, kPrompt, uint8_t{1}, classGuid);
}
inline Ifr Form(EFI_FORM_ID id) {
  return Op(EFI_IFR_FORM_OP, id, kPrompt);
}
inline Ifr VarStore(uint16_t size, std::string_view name = "Store", EFI_VARSTORE_ID id = kStoreId) {
  return Op(EFI_IFR_VARSTORE_OP, kFormSetGuid, id, size, name);
}
inline Ifr EfiVarStore(uint16_t size, std::string_view name = "Store") {
  constexpr uint32_t kBootServiceAccess = 2;
  // The id comes before the GUID here, the reverse of VarStore.
  return Op(EFI_IFR_VARSTORE_EFI_OP, kStoreId, kFormSetGuid, kBootServiceAccess, size, name);
}

struct Question {
  EFI_QUESTION_ID id = 0;
  uint16_t offset = 0;
  uint8_t flags = 0;
  EFI_VARSTORE_ID store = kStoreId;
};

// Writes the fields that all questions share, in their binary order, and then those of the
// particular opcode. The prompt also serves as the help text.
template <typename... Fields>
Ifr QuestionOp(uint8_t code, Question question, const Fields&... fields) {
  return Op(code, kPrompt, kPrompt, question.id, question.store, question.offset, question.flags,
            fields...);
}

inline Ifr Checkbox(Question question, uint8_t flags = 0) {
  return QuestionOp(EFI_IFR_CHECKBOX_OP, question, flags);
}
template <typename T = uint8_t>
Ifr Numeric(Question question, uint8_t code = EFI_IFR_NUMERIC_OP) {
  // Counting trailing zeros turns a size of 1, 2, 4 or 8 bytes into the code 0, 1, 2 or 3. The
  // range is 0 to the type's maximum in steps of 1. The outer T() is needed because ~ widens a
  // small type to int, which would be written as four bytes.
  return QuestionOp(code, question, static_cast<uint8_t>(__builtin_ctz(sizeof(T))), T{0}, T(~T{0}),
                    T{1});
}
// A number with its display form in the flags: 0x10 unsigned decimal, 0x20 hexadecimal.
template <typename T>
Ifr NumberShownAs(Question question, uint8_t display) {
  const auto size = static_cast<uint8_t>(__builtin_ctz(sizeof(T)));
  return QuestionOp(EFI_IFR_NUMERIC_OP, question, static_cast<uint8_t>(size | display), T{0},
                    T(~T{0}), T{1});
}
inline Ifr OneOf(Question question) {
  return Numeric(question, EFI_IFR_ONE_OF_OP);
}
// type_identity_t keeps T from being deduced from the argument: Option(5) is one byte wide, and a
// wider value needs Option<uint16_t>(5).
template <typename T = uint8_t>
Ifr Option(std::type_identity_t<T> value, uint8_t flags = 0) {
  return Op(EFI_IFR_ONE_OF_OPTION_OP, kPrompt, flags,
            static_cast<uint8_t>(__builtin_ctz(sizeof(T))), value);
}
inline Ifr String(Question question, uint8_t maxLength) {
  return QuestionOp(EFI_IFR_STRING_OP, question, uint8_t{0}, maxLength, uint8_t{0});
}
inline Ifr Password(Question question, uint16_t maxLength) {
  return QuestionOp(EFI_IFR_PASSWORD_OP, question, uint16_t{0}, maxLength);
}
template <typename... Fields>
Ifr Ref(EFI_FORM_ID form, const Fields&... more) {
  // A reference keeps no value, so it names store 0. Extra arguments follow the form id and make
  // the opcode longer.
  return QuestionOp(EFI_IFR_REF_OP, {.offset = 0xFFFF, .store = 0}, form, more...);
}
inline Ifr Text() {
  return Op(EFI_IFR_TEXT_OP, kPrompt, kPrompt, kPrompt);
}
inline Ifr Subtitle() {
  return Op(EFI_IFR_SUBTITLE_OP, kPrompt, kPrompt, uint8_t{0});
}
template <typename... Value>
Ifr Default(uint16_t id, uint8_t type, const Value&... value) {
  return Op(EFI_IFR_DEFAULT_OP, id, type, value...);
}

// The condition goes in as the first child and the opcodes it governs after it, as in
// SuppressIf(True, Text()).
inline const Ifr SuppressIf = Op(EFI_IFR_SUPPRESS_IF_OP);
inline const Ifr GrayOutIf = Op(EFI_IFR_GRAY_OUT_IF_OP);
inline const Ifr True = Op(EFI_IFR_TRUE_OP);
inline const Ifr False = Op(EFI_IFR_FALSE_OP);

inline Ifr Equals(EFI_QUESTION_ID question, uint16_t value) {
  return Op(EFI_IFR_EQ_ID_VAL_OP, question, value);
}
inline Ifr Number(uint64_t value) {
  return Op(EFI_IFR_UINT64_OP, value);
}

inline Bytes FormsPackage(const Ifr& formSet) {
  const uint32_t length = sizeof(EFI_HII_PACKAGE_HEADER) + formSet.bytes.size();
  // Length and type share one 32-bit word, with the type in the top byte. A form set of 100 bytes
  // gives 0x02000068.
  return (Field(length | uint32_t{EFI_HII_PACKAGE_FORMS} << 24) + formSet).bytes;
}

// Takes packages that are already encoded and joined, and adds the end package itself, so the
// input must not have one.
inline Bytes PackageList(const Bytes& packages, const EFI_GUID& guid = kFormSetGuid) {
  const Ifr end{{sizeof(EFI_HII_PACKAGE_HEADER), 0, 0, EFI_HII_PACKAGE_END}};
  const uint32_t length = sizeof(EFI_HII_PACKAGE_LIST_HEADER) + packages.size() + end.bytes.size();
  return (Field(guid) + Field(length) + Ifr{packages} + end).bytes;
}

}  // namespace qx::ifr
