/*
 * Lets the forms engine run without real firmware. ParseAfresh starts the service tables once,
 * resets the values and parses a formset; ParseOver then replaces that formset and needs an
 * earlier ParseAfresh. The string and variable functions here answer from a fixed table and from
 * gValues, so a run depends only on its input.
 */
#include "tests/fuzz/forms/surroundings.h"

#include <cstdlib>

#include "core/passwords/password_record.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_cache.h"
#include "forms/builder/handle_entry.h"
#include "forms/builder/package_changes.h"
#include "forms/builder/package_parser.h"
#include "forms/builder/ref_targets.h"
#include "forms/model/setup_blob.h"
#include "runtime/byte_reader.h"
#include "runtime/services.h"

namespace qx {
namespace {

// Backs every cached variable, and its address also serves as the HII handle of the one formset.
uint8_t gValues[64];

void StartFirmware() {
  // The tables are static because the service pointers stay in use after this function returns.
  static EFI_SYSTEM_TABLE system{};
  static EFI_BOOT_SERVICES services{};
  services.AllocatePool = [](auto, size_t size, void** memory) EFIAPI {
    *memory = std::malloc(size);
    return EFI_SUCCESS;
  };
  services.FreePool = [](auto memory) EFIAPI {
    std::free(const_cast<void*>(memory));
    return EFI_SUCCESS;
  };
  services.LocateProtocol = [](auto...) EFIAPI { return EFI_NOT_FOUND; };
  services.CreateEventEx = [](auto...) EFIAPI { return EFI_UNSUPPORTED; };
  services.RaiseTPL = [](EFI_TPL) EFIAPI { return EFI_TPL{TPL_APPLICATION}; };
  services.RestoreTPL = [](EFI_TPL) EFIAPI {};
  static EFI_RUNTIME_SERVICES runtime{};
  runtime.SetVariable = [](auto...) EFIAPI { return EFI_SUCCESS; };
  system.BootServices = &services;
  system.RuntimeServices = &runtime;
  InitializeServices(nullptr, &system);
}

SharedIfr PackageOf(const ifr::Ifr& formSet) {
  return SharedIfr(Buffer::Copy(ifr::FormsPackage(formSet)));
}

}  // namespace

AccessLevel gSystemAccessLevel;
VARIABLE_CACHE gVariableCache;
EFI_HII_HANDLE gOwnHiiHandle;

std::optional<std::u16string> HiiGetStringCurrentLanguage(EFI_HII_HANDLE, EFI_STRING_ID id,
                                                          std::string_view) {
  // The id picks a text by remainder: 3 gives "0x1F", while 0 and 7 give no string at all, so
  // callers meet missing and empty texts too.
  constexpr const char16_t* kTexts[] = {nullptr, u"", u"true", u"0x1F", u"a,b,c", u",", u"az09"};
  const char16_t* text = kTexts[id % std::size(kTexts)];
  return text ? std::optional<std::u16string>(text) : std::nullopt;
}

std::u16string HiiText(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return HiiGetStringCurrentLanguage(handle, id).value_or(u"");
}

std::u16string OwnText(StringId id) {
  return HiiText(gOwnHiiHandle, IdOf(id));
}

EFI_STATUS GetVariableCacheRange(uint32_t, size_t offset, ByteSpan data, bool) {
  // Offsets wrap at 64, so offset 70 reads gValues[6] and no offset leaves the array. The variable
  // index is ignored: all variables share these bytes.
  for (uint8_t& byte : data) byte = gValues[offset++ % sizeof gValues];
  return data.empty() ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
}

EFI_STATUS SetVariableCacheRange(uint32_t, size_t offset, ByteView data) {
  for (const uint8_t byte : data) gValues[offset++ % sizeof gValues] = byte;
  return EFI_SUCCESS;
}

EFI_STATUS RefreshCachedVariable(uint32_t) {
  return EFI_SUCCESS;
}

void ParseAfresh(const ifr::Ifr& formSet) {
  if (!gBS) StartFirmware();
  // Writes from an earlier input must not reach this one.
  std::memset(gValues, 1, sizeof gValues);
  InstallSetupBlob({.pages = {{}}, .formSets = {{}}, .specialVariables = {{ifr::kFormSetGuid}}});
  gHiiHandleEntries = {{gValues, PackageOf(formSet)}};
  ParseFormsPackage(gHiiHandleEntries.front());
  // Runs after the whole parse, since a reference may name a form that comes later in the package.
  ResolveRefTargets();
}

void ParseOver(const ifr::Ifr& formSet) {
  // The old formset goes first, found by the same handle, before its package is replaced and
  // parsed again.
  RemoveDynamicFormSet(gValues);
  gHiiHandleEntries.front().package = PackageOf(formSet);
  ReparseFormSet(gHiiHandleEntries.front());
  gFormSetRemovedPending = false;
  ResolveRefTargets();
}

ifr::Ifr WellFramed(ByteView input) {
  constexpr uint8_t kLengthMask = 0x3F;
  ifr::Ifr opcodes;
  for (ByteReader in(input); !in.AtEnd();) {
    const uint8_t code = in.U8() % (EFI_IFR_MATCH2_OP + 1);
    const uint8_t shape = in.U8();
    // The low six bits of shape give the payload length and its scope bit is kept: 0x85 takes five
    // bytes and opens a scope. At most 63 bytes plus the two-byte header still fit the seven-bit
    // length field.
    ifr::Ifr op = ifr::Op(code, ifr::Ifr{CopyOf(in.Bytes(shape & kLengthMask))});
    op.bytes[1] |= shape & EFI_IFR_SCOPE;
    opcodes += op;
  }
  return opcodes;
}

}  // namespace qx
