// Device paths, which come inside boot options that any operating system can write, and the text
// that setup shows for them.

#include <cstdlib>

#include "core/library/device_path_text.h"
#include "runtime/device_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = qx::DevicePath::Parse({data, size});
  if (!path) return 0;
  qx::DevicePath rebuilt;
  for (const qx::DevicePathNode& node : path->Nodes()) rebuilt.AppendNode(node);
  if (rebuilt != *path || qx::DevicePathLength(path->Get()) > path->AsBytes().size()) std::abort();
  qx::DevicePathToDisplayText(*path);
  return 0;
}
