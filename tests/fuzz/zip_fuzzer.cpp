// Downloaded archives, whose first member is unpacked and checked.

#include <cstdlib>

#include "tests/fuzz/heap_pool.h"
#include "update/net/zip_member.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::fuzz::UseHeapPool();
  const auto member = qx::net::UnzipFirstMember({data, size});
  // Refused input is a valid outcome; only an accepted member has to meet the name checks.
  if (!member) return 0;
  if (member->name.empty() || member->name.size() > qx::net::kMemberNameLimit) std::abort();
  // No file name is fine here, but one that still holds a slash aborts.
  if (const auto file = qx::net::MemberFileName(member->name);
      file && file->find(u'/') != std::u16string::npos)
    std::abort();
  return 0;
}
