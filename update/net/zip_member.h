// The downloaded archive: the first member of a ZIP file, inflated and checked with its CRC-32,
// and the name under which it may be saved. Bytes in, values out.
#pragma once

#include <optional>
#include <string>

#include "runtime/pool.h"
#include "runtime/result.h"

namespace qx::net {

// The member's name must leave room for a terminator in a buffer of 128 characters.
inline constexpr size_t kMemberNameLimit = 127;

struct ZipMember {
  std::u16string name;
  Buffer data;
};

// The first local header's member, whatever its compression method says: its data is always
// inflated and the CRC-32 decides. EFI_VOLUME_CORRUPTED when a field reaches beyond the archive,
// the name is empty or too long, or nothing comes out; EFI_CRC_ERROR when the check fails;
// EFI_OUT_OF_RESOURCES when the output cannot be allocated.
Result<ZipMember> UnzipFirstMember(ByteView archive);

// The last component of a member's name, where "/" and "\" both separate; nothing when that is
// empty, "." or "..". What is left can be opened in a volume's root and nowhere else.
std::optional<std::u16string> MemberFileName(std::u16string_view name);

}  // namespace qx::net
