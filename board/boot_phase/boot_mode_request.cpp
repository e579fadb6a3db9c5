#include "board/boot_phase/boot_mode_request.h"

#include "board/boot_phase/boot_mode_request_format.h"
#include "runtime/debug.h"
#include "runtime/file.h"
#include "runtime/hob.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "runtime/variable.h"

namespace qx {
namespace {

constexpr VariableId kBootModeRequest{u"QxBootModeRequest", kBootModeRequestGuid};
// HOB lists of the platform are far shorter; a walk that gets this far has lost its way.
constexpr size_t kHobListLimit = 1u << 20;

// The bytes of the list up to its end HOB, which is not included.
std::optional<ByteView> HobListBody(const EFI_HOB_GENERIC_HEADER* first) {
  const auto* start = reinterpret_cast<const uint8_t*>(first);
  size_t size = 0;
  while (size < kHobListLimit) {
    const auto* hob = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(start + size);
    if (hob->HobType == EFI_HOB_TYPE_END_OF_HOB_LIST) return ByteView(start, size);
    if (hob->HobLength < sizeof *hob) return std::nullopt;
    size += hob->HobLength;
  }
  return std::nullopt;
}

// The capsule file from the root of the first drive that has it; it stays in pool memory.
std::optional<ByteView> LoadCapsule(const std::u16string& name) {
  for (EFI_HANDLE drive : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    auto file = File::Open(drive, name);
    if (!file) continue;
    auto contents = file->ReadAll();
    if (!contents) continue;
    const size_t size = contents->size();
    return ByteView(static_cast<const uint8_t*>(contents->Release()), size);
  }
  return std::nullopt;
}

EFI_STATUS ReplaceHobList(EFI_BOOT_MODE mode, std::optional<ByteView> capsule) {
  const EFI_HOB_GENERIC_HEADER* first = GetHobList();
  if (!first || first->HobType != EFI_HOB_TYPE_HANDOFF) return EFI_NOT_FOUND;
  const auto body = HobListBody(first);
  if (!body) return EFI_VOLUME_CORRUPTED;
  const size_t capsuleSize = capsule ? sizeof(EFI_HOB_UEFI_CAPSULE) : 0;
  auto list = Buffer::Allocate(body->size() + capsuleSize + sizeof(EFI_HOB_GENERIC_HEADER));
  if (!list) return EFI_OUT_OF_RESOURCES;
  CopyBytes(list, *body);
  auto* handoff = reinterpret_cast<EFI_HOB_HANDOFF_INFO_TABLE*>(list.data());
  handoff->BootMode = mode;
  uint8_t* tail = list.data() + body->size();
  if (capsule) {
    const EFI_HOB_UEFI_CAPSULE hob{{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE), 0},
                                   reinterpret_cast<uintptr_t>(capsule->data()),
                                   capsule->size()};
    std::memcpy(tail, &hob, sizeof hob);
    tail += sizeof hob;
  }
  const EFI_HOB_GENERIC_HEADER end{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof end, 0};
  std::memcpy(tail, &end, sizeof end);
  handoff->EfiEndOfHobList = reinterpret_cast<uintptr_t>(tail);
  void* memory = list.Release();
  return gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, memory);
}

}  // namespace

void ApplyBootModeRequest() {
  auto request = ReadVariableAllocated(kBootModeRequest);
  if (!request) return;
  DeleteVariable(kBootModeRequest);
  const auto parsed = ParseBootModeRequest(*request);
  if (!parsed) return DebugPrint("Boot phase: the boot mode request is malformed\n");
  const EFI_BOOT_MODE mode = parsed->mode;
  std::optional<ByteView> capsule;
  if (!parsed->capsuleName.empty() && !(capsule = LoadCapsule(parsed->capsuleName))) {
    DebugPrint("Boot phase: the requested capsule cannot be read\n");
  }
  const EFI_STATUS status = ReplaceHobList(mode, capsule);
  DebugPrint("Boot phase: boot mode %x with %lu capsule bytes: %r\n", mode,
             capsule ? capsule->size() : 0, status);
}

}  // namespace qx
