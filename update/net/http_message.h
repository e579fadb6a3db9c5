// The HTTP client's wire format: the GET request that it sends and the reading of the response,
// which gathers the header up to its blank line, takes the status and Content-Length from it
// alone, and collects exactly that many bytes of body. Bytes in, values out: the tests and the
// fuzzer run this as the firmware does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/pool.h"
#include "uefi/base.h"

namespace qx::net {

inline constexpr size_t kHttpRequestLimit = 1024;  // With its terminating zero.
inline constexpr size_t kHttpPathLimit = 127;
inline constexpr size_t kHttpHeaderLimit = 4096;
inline constexpr uint16_t kHttpPort = 80;

// The HTTP client's own failures, which the callers take for an error like any other.
inline constexpr EFI_STATUS kHttpFailure = ~EFI_STATUS{0};

// Nothing when the path is longer than 127 characters, the request outgrows its buffer, or host or
// path hold a blank or a control character.
std::optional<std::string> BuildHttpGet(std::string_view host, std::string_view path);

struct HttpHeader {
  unsigned status = 0;
  uint64_t contentLength = 0;
  size_t size = 0;  // Up to and including the blank line.
};

// What the start of a response says. `more` is set while the blank line has not yet arrived and
// the header may still fit; otherwise a header is given only for status 200 with a Content-Length
// that is a number above zero.
struct HttpHeaderScan {
  bool more = false;
  std::optional<HttpHeader> header;
  std::string_view complaint;
};
HttpHeaderScan ScanHttpHeader(ByteView start);

// Takes the received segments of one response in order.
class HttpResponseReader {
 public:
  enum class Step { More, Done, Failed };

  Step Take(ByteView segment);

  // After Failed: kHttpFailure or EFI_OUT_OF_RESOURCES, and the debug line.
  EFI_STATUS Status() const { return status_; }
  std::string_view Complaint() const { return complaint_; }

  // The progress pair: the announced length and what has been stored of it.
  uint64_t Total() const { return header_ ? header_->contentLength : 0; }
  uint64_t Received() const { return received_; }

  // After Done: the body, followed by one zero byte that its size does not count.
  Buffer TakeBody(uint64_t& size);

 private:
  Step Fail(EFI_STATUS status, std::string_view complaint);
  Step Store(ByteView bytes);

  Bytes start_;
  std::optional<HttpHeader> header_;
  Buffer body_;
  uint64_t received_ = 0;
  EFI_STATUS status_ = EFI_SUCCESS;
  std::string_view complaint_;
};

}  // namespace qx::net
