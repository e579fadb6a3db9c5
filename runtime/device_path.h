// Device paths as values. A DevicePath is always well formed: whole nodes, then one end node.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/bytes.h"
#include "uefi/device_path.h"

namespace qx {

// One node, header included. It points into the path that it came from.
struct DevicePathNode {
  ByteView bytes;

  uint8_t Type() const { return bytes[0]; }
  uint8_t SubType() const { return bytes[1]; }
  bool Is(uint8_t type, uint8_t subType) const { return Type() == type && SubType() == subType; }
  ByteView Data() const { return bytes.subspan(sizeof(EFI_DEVICE_PATH_PROTOCOL)); }

  // The node as one of the records of uefi/device_path.h, when it is of that kind and size.
  template <typename Record>
  std::optional<Record> As() const {
    if (!Is(Record::kType, Record::kSubType) || bytes.size() < sizeof(Record)) return std::nullopt;
    return RecordFrom<Record>(bytes);
  }
};

// Bytes up to and including the end node. A node of type 0 or one shorter than its header ends the
// count before it; null gives 0.
size_t DevicePathLength(const EFI_DEVICE_PATH_PROTOCOL* path);

class DevicePath {
 public:
  DevicePath();  // The end node alone.

  // A copy of a path that the firmware gave us; null gives the empty path.
  explicit DevicePath(const EFI_DEVICE_PATH_PROTOCOL* path);

  // The path at the start of outside bytes; nothing unless whole nodes lead to an end node.
  static std::optional<DevicePath> Parse(ByteView bytes);

  // The handle's path; empty when it has none.
  static DevicePath OfHandle(EFI_HANDLE handle);

  const EFI_DEVICE_PATH_PROTOCOL* Get() const {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes_.data());
  }
  ByteView AsBytes() const { return bytes_; }
  bool Empty() const { return bytes_.size() == sizeof(EFI_DEVICE_PATH_PROTOCOL); }

  // Every node but the final end node.
  std::vector<DevicePathNode> Nodes() const&;
  void Nodes() && = delete;
  std::optional<DevicePathNode> FindNode(uint8_t type, uint8_t subType) const;
  bool StartsWith(const DevicePath& prefix) const;

  DevicePath& AppendNode(uint8_t type, uint8_t subType, ByteView data);
  DevicePath& AppendNode(DevicePathNode node) {
    return AppendNode(node.Type(), node.SubType(), node.Data());
  }

  friend bool operator==(const DevicePath&, const DevicePath&) = default;

 private:
  Bytes bytes_;
};

DevicePath AppendDevicePath(DevicePath first, const DevicePath& second);

// The handle's path, when there is one, followed by a file-path node.
DevicePath BuildFileDevicePath(EFI_HANDLE handle, std::u16string_view fileName);

struct LocatedDevice {
  EFI_HANDLE handle;
  DevicePath remaining;
};

// The handle with this protocol whose path is the longest start of `path`.
std::optional<LocatedDevice> LocateDevicePath(const EFI_GUID& protocol, const DevicePath& path);

}  // namespace qx
