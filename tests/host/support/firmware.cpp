/*
 * Sets up the system table with its boot and runtime services before the driver's constructors
 * run, and implements pool, checksum, image, clock, reset and status code services itself. Event,
 * handle and variable services are added to the same tables by their own functions. Wall-clock
 * time is a movable power-on time plus the simulated clock, so it advances only when that clock
 * does. Loaded images are protocol objects on handles, whose entry functions come from
 * gImageLoader. Reset and halt leave through an exception, after setting a flag that turns leak
 * checking off.
 */
#include "tests/host/support/firmware.h"

#include <malloc.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <stdexcept>

#include "runtime/pool.h"
#include "tests/host/support/service_tables.h"
#include "uefi/loaded_image.h"
#include "uefi/status_code.h"

namespace {
bool gMachineStopped;
}

// LeakSanitizer looks this function up by name, hence the C linkage outside the namespace. A
// nonzero result skips its check.
extern "C" int __lsan_is_turned_off() {
  return gMachineStopped;
}

namespace qx::fake {

// 256 << 20 is 268,435,456 bytes, or 256 MiB; a request of exactly that size is still within the
// limit.
size_t gLargestPoolAllocation = 256 << 20;
size_t gFailingPoolAllocationSize = 0;
std::function<Result<ImageEntry>(const DevicePath&, ByteView)>& gImageLoader =
    Permanent<std::function<Result<ImageEntry>(const DevicePath&, ByteView)>>();

namespace {

// Counts what malloc really set aside, which can be more than was asked for. FreePool subtracts
// the same measure, so the total is good for comparing before and after, not for exact request
// sizes.
size_t gPoolBytes;

EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE, size_t size, void** buffer) {
  if (size > gLargestPoolAllocation || size == gFailingPoolAllocationSize) {
    return EFI_OUT_OF_RESOURCES;
  }
  *buffer = std::malloc(size);
  gPoolBytes += malloc_usable_size(*buffer);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FreePool(void* buffer) {
  if (!buffer) return EFI_INVALID_PARAMETER;
  gPoolBytes -= malloc_usable_size(buffer);
  std::free(buffer);
  return EFI_SUCCESS;
}

// The usual reflected CRC-32, computed bit by bit: it starts from all ones and is inverted at the
// end. The text "123456789" gives 0xCBF43926.
EFI_STATUS EFIAPI CalculateCrc32(const void* data, size_t size, uint32_t* result) {
  constexpr uint32_t kPolynomial = 0xEDB88320;
  uint32_t crc = ~0u;
  for (const uint8_t byte : ByteView(static_cast<const uint8_t*>(data), size)) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? kPolynomial : 0);
  }
  *result = ~crc;
  return EFI_SUCCESS;
}

void EFIAPI CopyMem(void* destination, const void* source, size_t size) {
  // The ranges may overlap, which memcpy would not allow.
  std::memmove(destination, source, size);
}

void EFIAPI SetMem(void* buffer, size_t size, uint8_t value) {
  std::memset(buffer, value, size);
}

EFI_STATUS EFIAPI SetWatchdogTimer(size_t, uint64_t, size_t, const char16_t*) {
  return EFI_SUCCESS;
}

// An entry with the same GUID is replaced, and a null table just removes it. The vector may move
// its storage as it grows, so the system table gets the pointer and count anew on each call.
EFI_STATUS EFIAPI InstallConfigurationTable(const EFI_GUID* guid, void* table) {
  static auto& tables = Permanent<std::vector<EFI_CONFIGURATION_TABLE>>();
  std::erase_if(tables, [&](const auto& entry) { return entry.VendorGuid == *guid; });
  if (table) tables.push_back({*guid, table});
  gST->ConfigurationTable = tables.data();
  gST->NumberOfTableEntries = tables.size();
  return EFI_SUCCESS;
}

// Derives from the protocol, so the interface pointer on the handle is the object itself and
// FindImage can cast it back. That holds only for handles whose loaded image protocol came from
// NewImage.
struct Image : EFI_LOADED_IMAGE_PROTOCOL {
  ImageEntry entry;
};

Image* FindImage(EFI_HANDLE handle) {
  return static_cast<Image*>(HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(handle));
}

// The handle starts null and is filled in when the protocol is installed. The image object is
// permanent, so it stays valid even after UnloadImage.
EFI_HANDLE NewImage(ImageEntry entry) {
  auto& image = Permanent<Image>();
  image.SystemTable = gST;
  image.entry = std::move(entry);
  EFI_HANDLE handle = nullptr;
  InstallProtocol<EFI_LOADED_IMAGE_PROTOCOL>(handle, image);
  return handle;
}

}  // namespace

size_t& UnverifiedImagesStarted() {
  static size_t started;
  return started;
}

namespace {

EFI_STATUS EFIAPI LoadImage(BOOLEAN, EFI_HANDLE, const EFI_DEVICE_PATH_PROTOCOL* path,
                            const void* source, size_t size, EFI_HANDLE* image) {
  // Calling an empty std::function would throw, so an unset loader is answered here.
  if (!gImageLoader) return EFI_NOT_FOUND;
  const auto entry = gImageLoader(DevicePath(path), {static_cast<const uint8_t*>(source), size});
  // *image is written only for a successful load or a security violation; other failures leave it
  // as it was.
  if (entry) *image = NewImage(*entry);
  // An image that fails verification is loaded all the same; whoever starts it is at fault.
  if (entry.Status() == EFI_SECURITY_VIOLATION) {
    *image = NewImage([](EFI_HANDLE) -> EFI_STATUS {
      ++UnverifiedImagesStarted();
      return EFI_SECURITY_VIOLATION;
    });
  }
  return entry.Status();
}

EFI_STATUS EFIAPI StartImage(EFI_HANDLE handle, size_t* exitDataSize, char16_t**) {
  if (exitDataSize) *exitDataSize = 0;
  const Image* image = FindImage(handle);
  return image ? image->entry(handle) : EFI_INVALID_PARAMETER;
}

// Takes the protocol off the handle, after which StartImage no longer finds an image there.
EFI_STATUS EFIAPI UnloadImage(EFI_HANDLE handle) {
  Image* image = FindImage(handle);
  return image ? UninstallProtocol<EFI_LOADED_IMAGE_PROTOCOL>(handle, *image)
               : EFI_INVALID_PARAMETER;
}

// Seconds since 1970 at power-on: noon on 15 June 2024.
time_t gPowerOnTime = 1718452800;

time_t SecondsSincePowerOn() {
  return static_cast<time_t>(MicrosecondsSincePowerOn() / 1'000'000);
}

// Uses whole seconds of the simulated clock: 90,000,000 microseconds after power-on the default
// time reads 12:01:30 UTC.
EFI_STATUS EFIAPI GetTime(EFI_TIME* time, void*) {
  const time_t now = gPowerOnTime + SecondsSincePowerOn();
  const tm* parts = gmtime(&now);
  *time = {uint16_t(parts->tm_year + 1900), uint8_t(parts->tm_mon + 1), uint8_t(parts->tm_mday),
           uint8_t(parts->tm_hour),         uint8_t(parts->tm_min),     uint8_t(parts->tm_sec)};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetTime(const EFI_TIME* time) {
  tm parts{time->Second, time->Minute, time->Hour, time->Day, time->Month - 1, time->Year - 1900};
  const time_t wanted = timegm(&parts);
  // timegm normalizes the fields in place, so a changed field betrays an impossible time. 31 June
  // becomes 1 July, and second 60 moves the minute on; both are refused before the clock changes.
  if (parts.tm_mday != time->Day || parts.tm_min != time->Minute) return EFI_INVALID_PARAMETER;
  // Moves the power-on time and not the simulated clock, so timers keep their due times. Setting
  // 13:00:00 at 90 seconds after power-on stores 12:58:30, and GetTime then returns 13:00:00.
  gPowerOnTime = wanted - SecondsSincePowerOn();
  return EFI_SUCCESS;
}

EFI_TIME gWakeupTime{2024, 1, 1};
BOOLEAN gWakeupEnabled;

EFI_STATUS EFIAPI GetWakeupTime(BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME* time) {
  *enabled = gWakeupEnabled;
  *pending = false;
  *time = gWakeupTime;
  return EFI_SUCCESS;
}

// The alarm is only stored for GetWakeupTime. A null time keeps the earlier one, so the alarm can
// be switched off without losing it.
EFI_STATUS EFIAPI SetWakeupTime(BOOLEAN enable, const EFI_TIME* time) {
  gWakeupEnabled = enable;
  if (time) gWakeupTime = *time;
  return EFI_SUCCESS;
}

void EFIAPI ResetSystem(EFI_RESET_TYPE type, EFI_STATUS, size_t, const void*) {
  ResetMachine(type);
}

// Debug strings travel as status codes with string data and are gathered in DebugText; the rest
// are kept as pairs of type and value.
EFI_STATUS EFIAPI ReportStatusCode(uint32_t type, uint32_t value, uint32_t, const EFI_GUID*,
                                   const EFI_STATUS_CODE_DATA* data) {
  if (data && data->Type == EFI_STATUS_CODE_STRING_DATA::kGuid) {
    DebugText() += reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data)->Ascii;
  } else {
    StatusCodes().emplace_back(type, value);
  }
  return EFI_SUCCESS;
}

EFI_BOOT_SERVICES gBootServices{.AllocatePool = AllocatePool,
                                .FreePool = FreePool,
                                .InstallConfigurationTable = InstallConfigurationTable,
                                .LoadImage = LoadImage,
                                .StartImage = StartImage,
                                .UnloadImage = UnloadImage,
                                .SetWatchdogTimer = SetWatchdogTimer,
                                .CalculateCrc32 = CalculateCrc32,
                                .CopyMem = CopyMem,
                                .SetMem = SetMem};
EFI_RUNTIME_SERVICES gRuntimeServices{.GetTime = GetTime,
                                      .SetTime = SetTime,
                                      .GetWakeupTime = GetWakeupTime,
                                      .SetWakeupTime = SetWakeupTime,
                                      .ResetSystem = ResetSystem};
EFI_SYSTEM_TABLE gSystemTable{.Hdr = {.HeaderSize = sizeof(EFI_SYSTEM_TABLE)},
                              .FirmwareVendor = u"Host",
                              .RuntimeServices = &gRuntimeServices,
                              .BootServices = &gBootServices};
EFI_STATUS_CODE_PROTOCOL gStatusCodeProtocol{ReportStatusCode};

// As on a board, the services are there before any constructor of the driver runs.
__attribute__((constructor(1000))) void PowerOn() {
  // The tables are filled before InitializeServices hands them out. NewImage comes after that,
  // because it reads gST and installs a protocol.
  AddEventServices(gBootServices);
  AddHandleServices(gBootServices);
  AddVariableServices(gRuntimeServices);
  InitializeServices(nullptr, &gSystemTable);
  gImageHandle = NewImage(nullptr);
  InstallProtocol(gStatusCodeProtocol);
}

}  // namespace

size_t PoolBytesInUse() {
  return gPoolBytes;
}

void ResetMachine(EFI_RESET_TYPE type) {
  gMachineStopped = true;
  throw Reset{type};
}

void HaltMachine() {
  gMachineStopped = true;
  throw Halted{};
}

std::string& DebugText() {
  static auto& text = Permanent<std::string>();
  return text;
}

std::vector<std::pair<uint32_t, uint32_t>>& StatusCodes() {
  static auto& codes = Permanent<std::vector<std::pair<uint32_t, uint32_t>>>();
  return codes;
}

Bytes ReadHostFile(const std::string& path) {
  // Opened at its end, so that tellg gives the size before the seek back to the start. A file that
  // cannot be opened throws, which keeps it distinct from an empty one.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) throw std::runtime_error("cannot read " + path);
  Bytes contents(file.tellg());
  file.seekg(0).read(reinterpret_cast<char*>(contents.data()), std::ssize(contents));
  return contents;
}

}  // namespace qx::fake
