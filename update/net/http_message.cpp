#include "update/net/http_message.h"

#include <algorithm>

namespace qx::net {
namespace {

constexpr std::string_view kBlankLine = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kStatusLineStart = "HTTP/";
constexpr std::string_view kLengthName = "Content-Length";
constexpr size_t kStatusCodeOffset = 9;  // In "HTTP/1.1 200 OK".
constexpr size_t kStatusCodeDigits = 3;
constexpr unsigned kStatusOk = 200;

bool IsPlainText(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c > ' ' && c < 0x7F; });
}

bool IsDigitText(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view AsText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::optional<uint64_t> ParseDecimal(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
    const uint64_t add = static_cast<uint64_t>(digit - '0');
    if (value > (UINT64_MAX - add) / 10) return std::nullopt;
    value = value * 10 + add;
  }
  return value;
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The value of the Content-Length line, looked for at the start of each header line.
std::optional<std::string_view> LengthField(std::string_view header) {
  for (size_t line = header.find(kLineEnd); line != std::string_view::npos;
       line = header.find(kLineEnd, line + kLineEnd.size())) {
    const std::string_view rest = header.substr(line + kLineEnd.size());
    if (!rest.starts_with(kLengthName)) continue;
    const std::string_view field =
        rest.substr(kLengthName.size(), rest.find(kLineEnd) - kLengthName.size());
    if (!field.starts_with(':')) continue;
    return TrimBlanks(field.substr(1));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> BuildHttpGet(std::string_view host, std::string_view path) {
  if (path.size() > kHttpPathLimit || !IsPlainText(host) || !IsPlainText(path)) return std::nullopt;
  std::string request;
  request.append("GET ").append(path).append(" HTTP/1.1\r\n");
  request.append("Accept: */*\r\n");
  // The body is stored as it comes, so nothing but the plain form can be read.
  request.append("Accept-Encoding: identity\r\n");
  request.append("Host: ").append(host).append("\r\n");
  request.append("Connection: Keep-Alive\r\n");
  request.append("\r\n");
  if (request.size() + 1 > kHttpRequestLimit) return std::nullopt;
  return request;
}

HttpHeaderScan ScanHttpHeader(ByteView start) {
  const std::string_view text = AsText(start.first(std::min(start.size(), kHttpHeaderLimit)));
  const size_t blank = text.find(kBlankLine);
  if (blank == std::string_view::npos) {
    if (start.size() < kHttpHeaderLimit) return {true, {}, {}};
    return {false, {}, "HTTP header too long\n"};
  }
  const std::string_view header = text.substr(0, blank + kLineEnd.size());
  if (!header.starts_with(kStatusLineStart) ||
      header.size() < kStatusCodeOffset + kStatusCodeDigits + 1 ||
      header[kStatusCodeOffset - 1] != ' ' ||
      IsDigitText(header.substr(kStatusCodeOffset + kStatusCodeDigits, 1)))
    return {false, {}, "HTTP status line missing\n"};
  const auto status = ParseDecimal(header.substr(kStatusCodeOffset, kStatusCodeDigits));
  if (!status || *status != kStatusOk) return {false, {}, "HTTP status is not 200\n"};
  const auto field = LengthField(header);
  if (!field) return {false, {}, "Content-Length missing\n"};
  const auto length = ParseDecimal(*field);
  if (!length || *length == 0) return {false, {}, "Content-Length not usable\n"};
  return {false, HttpHeader{kStatusOk, *length, blank + kBlankLine.size()}, {}};
}

HttpResponseReader::Step HttpResponseReader::Fail(EFI_STATUS status, std::string_view complaint) {
  status_ = status;
  complaint_ = complaint;
  body_ = {};
  received_ = 0;
  return Step::Failed;
}

HttpResponseReader::Step HttpResponseReader::Store(ByteView bytes) {
  const uint64_t wanted = header_->contentLength - received_;
  const size_t count = bytes.size() < wanted ? bytes.size() : static_cast<size_t>(wanted);
  CopyBytes(ByteSpan(body_).subspan(static_cast<size_t>(received_)), bytes.first(count));
  received_ += count;
  return received_ == header_->contentLength ? Step::Done : Step::More;
}

HttpResponseReader::Step HttpResponseReader::Take(ByteView segment) {
  if (status_ != EFI_SUCCESS) return Step::Failed;
  if (header_) return received_ == header_->contentLength ? Step::Done : Store(segment);

  const size_t taken = std::min(kHttpHeaderLimit - start_.size(), segment.size());
  start_.insert(start_.end(), segment.begin(), segment.begin() + static_cast<ptrdiff_t>(taken));
  const HttpHeaderScan scan = ScanHttpHeader(start_);
  if (scan.more) return Step::More;
  if (!scan.header) return Fail(kHttpFailure, scan.complaint);
  if (scan.header->contentLength >= SIZE_MAX)
    return Fail(kHttpFailure, "Content-Length not usable\n");
  body_ = Buffer::Allocate(static_cast<size_t>(scan.header->contentLength) + 1);
  if (!body_) return Fail(EFI_OUT_OF_RESOURCES, "Allocate memory fail\n");
  header_ = scan.header;

  // What followed the blank line, in this segment or in those before it.
  const Bytes gathered = std::move(start_);
  start_ = {};
  if (Store(ByteView(gathered).subspan(header_->size)) == Step::Done) return Step::Done;
  return Store(segment.subspan(taken));
}

Buffer HttpResponseReader::TakeBody(uint64_t& size) {
  size = received_;
  if (!header_ || received_ != header_->contentLength) {
    size = 0;
    return {};
  }
  return std::move(body_);
}

}  // namespace qx::net
