// The Secure Boot key variables as setup reads them: a value beside its default, and the
// certificates in it. An operating system can write both.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/platform/key_variable_contents.h"

namespace {

qx::ByteView gValue;

void Require(bool condition) {
  if (!condition) std::abort();
}

// Any certificate handed over lies inside the value; its "digest" is its first bytes, so that the
// fuzzer can reach a known one.
std::optional<qx::Sha256Digest> TakeFirstBytes(qx::ByteView certificate) {
  Require(certificate.data() >= gValue.data() &&
          qx::FitsInside(certificate.data() - gValue.data(), certificate.size(), gValue.size()));
  qx::Sha256Digest digest{};
  std::memcpy(digest.data(), certificate.data(), std::min(certificate.size(), digest.size()));
  return digest;
}

}  // namespace

// The first byte says how much of the rest is the default; the value follows it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const qx::ByteView rest(data + 1, size - 1);
  const qx::ByteView standardDefault = rest.first(std::min<size_t>(data[0], rest.size()));
  gValue = rest.subspan(standardDefault.size());

  const auto state = qx::CompareWithDefault(gValue, standardDefault);
  if (state == qx::KEY_VARIABLE_STATE::AsDefault) {
    Require(std::ranges::equal(gValue, standardDefault));
  } else if (state == qx::KEY_VARIABLE_STATE::DefaultAndMore) {
    Require(std::search(gValue.begin(), gValue.end(), standardDefault.begin(),
                        standardDefault.end()) != gValue.end());
  }
  Require(qx::CompareWithDefault(gValue, {}) == qx::KEY_VARIABLE_STATE::Present);

  const qx::Sha256Digest zeros{};
  qx::HoldsTestCertificate(gValue, {&zeros, 1}, TakeFirstBytes);
  return 0;
}
