#include "runtime/device_path.h"

#include <algorithm>

#include "runtime/byte_reader.h"
#include "runtime/byte_writer.h"
#include "runtime/services.h"

namespace qx {
namespace {

constexpr size_t kHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);
constexpr uint8_t kEndNode[] = {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, kHeaderSize,
                                0};

size_t NodeLength(const EFI_DEVICE_PATH_PROTOCOL& node) {
  return node.Length[0] | node.Length[1] << 8;
}

// Early firmware ends its paths with type 0xFF.
bool IsEndNode(const EFI_DEVICE_PATH_PROTOCOL& node) {
  return (node.Type & END_DEVICE_PATH_TYPE) == END_DEVICE_PATH_TYPE &&
         node.SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE;
}

struct NodeWalk {
  std::vector<DevicePathNode> nodes;
  bool reachedEnd = false;
};

NodeWalk WalkNodes(ByteView bytes) {
  NodeWalk walk;
  for (ByteReader in(bytes);;) {
    const auto header = ByteReader(in).Record<EFI_DEVICE_PATH_PROTOCOL>();
    const ByteView node = in.Bytes(NodeLength(header));
    if (node.size() < kHeaderSize) return walk;
    walk.reachedEnd = IsEndNode(header);
    if (walk.reachedEnd) return walk;
    walk.nodes.push_back({node});
  }
}

}  // namespace

size_t DevicePathLength(const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (!path) return 0;
  const auto* start = reinterpret_cast<const uint8_t*>(path);
  for (size_t length = 0;;) {
    const auto& node = *reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(start + length);
    if (IsEndNode(node)) return length + kHeaderSize;
    if (node.Type == 0 || NodeLength(node) < kHeaderSize) return length;
    length += NodeLength(node);
  }
}

DevicePath::DevicePath() : bytes_(CopyOf(kEndNode)) {}

DevicePath::DevicePath(const EFI_DEVICE_PATH_PROTOCOL* path) : DevicePath() {
  const NodeWalk walk = WalkNodes({reinterpret_cast<const uint8_t*>(path), DevicePathLength(path)});
  for (const DevicePathNode node : walk.nodes) AppendNode(node);
}

std::optional<DevicePath> DevicePath::Parse(ByteView bytes) {
  const NodeWalk walk = WalkNodes(bytes);
  if (!walk.reachedEnd) return std::nullopt;
  DevicePath path;
  for (const DevicePathNode node : walk.nodes) path.AppendNode(node);
  return path;
}

DevicePath DevicePath::OfHandle(EFI_HANDLE handle) {
  return DevicePath(handle ? HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle) : nullptr);
}

std::vector<DevicePathNode> DevicePath::Nodes() const& {
  return WalkNodes(bytes_).nodes;
}

std::optional<DevicePathNode> DevicePath::FindNode(uint8_t type, uint8_t subType) const {
  for (const DevicePathNode node : Nodes()) {
    if (node.Is(type, subType)) return node;
  }
  return std::nullopt;
}

bool DevicePath::StartsWith(const DevicePath& prefix) const {
  return prefix.bytes_.size() <= bytes_.size() &&
         std::equal(prefix.bytes_.begin(), prefix.bytes_.end() - kHeaderSize, bytes_.begin());
}

DevicePath& DevicePath::AppendNode(uint8_t type, uint8_t subType, ByteView data) {
  data = data.first(std::min(data.size(), UINT16_MAX - kHeaderSize));
  const Bytes node =
      ByteWriter().U8(type).U8(subType).U16(kHeaderSize + data.size()).Append(data).Take();
  bytes_.insert(bytes_.end() - kHeaderSize, node.begin(), node.end());
  return *this;
}

DevicePath AppendDevicePath(DevicePath first, const DevicePath& second) {
  for (const DevicePathNode node : second.Nodes()) first.AppendNode(node);
  return first;
}

DevicePath BuildFileDevicePath(EFI_HANDLE handle, std::u16string_view fileName) {
  return DevicePath::OfHandle(handle).AppendNode(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP,
                                                 ByteWriter().Utf16String(fileName).Written());
}

std::optional<LocatedDevice> LocateDevicePath(const EFI_GUID& protocol, const DevicePath& path) {
  const EFI_DEVICE_PATH_PROTOCOL* remaining = path.Get();
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(gBS->LocateDevicePath(&protocol, &remaining, &handle))) return std::nullopt;
  return LocatedDevice{handle, DevicePath(remaining)};
}

}  // namespace qx
