#include "board/mouse/usb_pointer.h"

#include <algorithm>
#include <memory>

#include "runtime/services.h"
#include "uefi/driver_binding.h"
#include "uefi/usb_io.h"

namespace qx {
namespace {

using Usb = EFI_USB_IO_PROTOCOL;

constexpr uint8_t kHidClass = 3;
constexpr uint8_t kKeyboardProtocol = 1;

constexpr uint8_t kEndpointIn = 0x80;
constexpr uint8_t kTransferTypeMask = 0x03;
constexpr uint8_t kInterruptTransfer = 0x03;
constexpr uint16_t kPacketSizeMask = 0x7FF;

constexpr uint8_t kReadFromDevice = 0x80;
constexpr uint8_t kReadFromInterface = 0x81;
constexpr uint8_t kGetDescriptor = 6;
constexpr uint8_t kConfigurationDescriptor = 2;
constexpr uint8_t kInterfaceDescriptor = 4;
constexpr uint8_t kHidDescriptor = 0x21;
constexpr uint8_t kReportDescriptor = 0x22;
constexpr uint32_t kRequestMilliseconds = 1000;

constexpr uint32_t kDriverVersion = 0x10;

struct DescriptorStart {
  uint8_t length;
  uint8_t type;
  uint16_t total;  // Of a configuration: its length with all that follows it.
};

struct __attribute__((packed)) HidDescriptor {
  uint8_t length;
  uint8_t type;
  uint16_t version;
  uint8_t country;
  uint8_t descriptorCount;
  uint8_t firstType;  // The report descriptor is always the first.
  uint16_t firstLength;
};

struct Device {
  EFI_HANDLE controller;
  Usb* usb;
  uint8_t endpoint;
  PointerReportLayout layout;
};

PointerReportHandler gHandler;
std::vector<std::unique_ptr<Device>> gDevices;

std::optional<EFI_USB_INTERFACE_DESCRIPTOR> PointerInterface(Usb& usb) {
  EFI_USB_INTERFACE_DESCRIPTOR interface {};
  if (EFI_ERROR(usb.UsbGetInterfaceDescriptor(&usb, &interface)) ||
      interface.InterfaceClass != kHidClass || interface.InterfaceProtocol == kKeyboardProtocol) {
    return std::nullopt;
  }
  return interface;
}

// Empty when the device does not deliver that many bytes.
Bytes ReadDescriptor(Usb& usb, uint8_t source, uint8_t type, uint16_t index, uint16_t size) {
  EFI_USB_DEVICE_REQUEST request{source, kGetDescriptor, static_cast<uint16_t>(type << 8), index,
                                 size};
  Bytes bytes(size);
  uint32_t result = 0;
  const EFI_STATUS status = usb.UsbControlTransfer(
      &usb, &request, EfiUsbDataIn, kRequestMilliseconds, bytes.data(), size, &result);
  return EFI_ERROR(status) ? Bytes() : bytes;
}

// Not every device hands out its HID descriptor alone, but all list it behind their interface.
std::optional<HidDescriptor> FindHidDescriptor(Usb& usb, uint8_t interfaceNumber) {
  const auto read = [&usb](uint16_t size) {
    return ReadDescriptor(usb, kReadFromDevice, kConfigurationDescriptor, 0, size);
  };
  const Bytes configuration =
      read(RecordFrom<DescriptorStart>(read(sizeof(DescriptorStart))).total);

  bool inInterface = false;
  for (ByteView rest = configuration; !rest.empty();) {
    const auto next = RecordFrom<DescriptorStart>(rest);
    if (next.length == 0 || next.length > rest.size()) break;
    if (next.type == kHidDescriptor && inInterface) return RecordFrom<HidDescriptor>(rest);
    if (next.type == kInterfaceDescriptor) {
      inInterface =
          RecordFrom<EFI_USB_INTERFACE_DESCRIPTOR>(rest).InterfaceNumber == interfaceNumber;
    }
    rest = rest.subspan(next.length);
  }
  return std::nullopt;
}

std::optional<PointerReportLayout> ReadLayout(Usb& usb, uint8_t interfaceNumber) {
  const auto hid = FindHidDescriptor(usb, interfaceNumber);
  if (!hid) return std::nullopt;
  return ParsePointerDescriptor(ReadDescriptor(usb, kReadFromInterface, kReportDescriptor,
                                               interfaceNumber, hid->firstLength));
}

std::optional<EFI_USB_ENDPOINT_DESCRIPTOR> FindReportEndpoint(Usb& usb, uint8_t endpointCount) {
  for (uint8_t index = 0; index < endpointCount; ++index) {
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
    if (!EFI_ERROR(usb.UsbGetEndpointDescriptor(&usb, index, &endpoint)) &&
        (endpoint.EndpointAddress & kEndpointIn) != 0 &&
        (endpoint.Attributes & kTransferTypeMask) == kInterruptTransfer) {
      return endpoint;
    }
  }
  return std::nullopt;
}

EFI_STATUS EFIAPI OnReport(void* data, size_t size, void* context, uint32_t result) {
  if (result != EFI_USB_NOERROR) return EFI_DEVICE_ERROR;
  if (data) gHandler(static_cast<Device*>(context)->layout, {static_cast<uint8_t*>(data), size});
  return EFI_SUCCESS;
}

EFI_STATUS StartReports(EFI_HANDLE controller, Usb& usb) {
  const auto interface = PointerInterface(usb);
  if (!interface) return EFI_UNSUPPORTED;
  const auto layout = ReadLayout(usb, interface->InterfaceNumber);
  const auto endpoint = FindReportEndpoint(usb, interface->NumEndpoints);
  if (!layout || !endpoint) return EFI_UNSUPPORTED;

  auto device = std::make_unique<Device>(controller, &usb, endpoint->EndpointAddress, *layout);
  const EFI_STATUS status = usb.UsbAsyncInterruptTransfer(
      &usb, device->endpoint, true, endpoint->Interval, endpoint->MaxPacketSize & kPacketSizeMask,
      OnReport, device.get());
  if (!EFI_ERROR(status)) gDevices.push_back(std::move(device));
  return status;
}

void ReleaseController(EFI_HANDLE controller) {
  gBS->CloseProtocol(controller, &Usb::kGuid, gImageHandle, controller);
}

EFI_STATUS EFIAPI Supported(EFI_DRIVER_BINDING_PROTOCOL*, EFI_HANDLE controller,
                            EFI_DEVICE_PATH_PROTOCOL*) {
  auto* usb = HandleProtocol<Usb>(controller);
  return usb && PointerInterface(*usb) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI Start(EFI_DRIVER_BINDING_PROTOCOL*, EFI_HANDLE controller,
                        EFI_DEVICE_PATH_PROTOCOL*) {
  void* usb = nullptr;
  EFI_STATUS status = gBS->OpenProtocol(controller, &Usb::kGuid, &usb, gImageHandle, controller,
                                        EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) return status;
  status = StartReports(controller, *static_cast<Usb*>(usb));
  if (EFI_ERROR(status)) ReleaseController(controller);
  return status;
}

EFI_STATUS EFIAPI Stop(EFI_DRIVER_BINDING_PROTOCOL*, EFI_HANDLE controller, size_t, EFI_HANDLE*) {
  const auto found = std::ranges::find(gDevices, controller, &Device::controller);
  if (found == gDevices.end()) return EFI_DEVICE_ERROR;
  const Device& device = **found;
  device.usb->UsbAsyncInterruptTransfer(device.usb, device.endpoint, false, 0, 0, nullptr, nullptr);
  gDevices.erase(found);
  ReleaseController(controller);
  return EFI_SUCCESS;
}

EFI_DRIVER_BINDING_PROTOCOL gBinding{Supported, Start, Stop, kDriverVersion};

}  // namespace

EFI_STATUS InstallUsbPointerDriver(PointerReportHandler handler) {
  gHandler = handler;
  gBinding.ImageHandle = gBinding.DriverBindingHandle = gImageHandle;
  return InstallProtocol(gBinding.DriverBindingHandle, gBinding);
}

}  // namespace qx
