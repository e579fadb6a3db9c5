#include "update/net/http_message.h"

#include <gtest/gtest.h>

namespace qx::net {
namespace {

ByteView AsBytes(std::string_view text) {
  return BytesOfElements(text);
}

TEST(HttpRequest, AsksForThePlainBody) {
  EXPECT_EQ(BuildHttpGet("update.example", "/pub/a.idx").value(),
            "GET /pub/a.idx HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: identity\r\n"
            "Host: update.example\r\nConnection: Keep-Alive\r\n\r\n");
}

TEST(HttpRequest, RefusesWhatDoesNotFitOrWouldAddLines) {
  EXPECT_TRUE(BuildHttpGet("h", "/" + std::string(126, 'p')));
  EXPECT_FALSE(BuildHttpGet("h", "/" + std::string(127, 'p')));
  EXPECT_FALSE(BuildHttpGet(std::string(1000, 'h'), "/"));
  EXPECT_FALSE(BuildHttpGet("h", "/a\r\nX-Injected: 1"));
  EXPECT_FALSE(BuildHttpGet("h\r\nX: y", "/a"));
  EXPECT_FALSE(BuildHttpGet("h", "/a b"));
}

TEST(HttpHeader, TakesStatusAndLengthFromTheHeaderAlone) {
  const struct {
    const char* text;
    bool more;
    std::optional<uint64_t> length;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, 5},
      {"HTTP/1.1 200 OK\r\nServer: x\r\nContent-Length:12 \r\n\r\n", false, 12},
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", true, {}},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\nhello", false, {}},
      {"HTTP/1.1 2000 OK\r\nContent-Length: 5\r\n\r\n", false, {}},
      {"xHTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", false, {}},
      {"HTTP/1.1 200 OK\r\n\r\nContent-Length: 5\r\n\r\n", false, {}},
      {"HTTP/1.1 200 OK\r\nX-Content-Length: 5\r\n\r\n", false, {}},
      {"HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\n", false, {}},
      {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, {}},
      {"HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\n", false, {}},
      {"HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551616\r\n\r\n", false, {}},
      {"HTTP/1.1 200 OK\r\nContent-Length: \r\n\r\n", false, {}},
  };
  for (const auto& c : cases) {
    const HttpHeaderScan scan = ScanHttpHeader(AsBytes(c.text));
    EXPECT_EQ(scan.more, c.more) << c.text;
    EXPECT_EQ(scan.header ? std::optional(scan.header->contentLength) : std::nullopt, c.length)
        << c.text;
  }
}

TEST(HttpHeader, EndsWithin4096Bytes) {
  const std::string start = "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nX: ";
  const std::string fits = start + std::string(4096 - start.size() - 4, 'x') + "\r\n\r\n";
  EXPECT_TRUE(ScanHttpHeader(AsBytes(fits)).header);
  const std::string longer = start + std::string(4096 - start.size() - 3, 'x') + "\r\n\r\n";
  const HttpHeaderScan scan = ScanHttpHeader(AsBytes(longer));
  EXPECT_FALSE(scan.more || scan.header);
}

// Feeds a response in segments of the given sizes and gives the body, or the failure.
struct Outcome {
  HttpResponseReader::Step step;
  std::string body;
  EFI_STATUS status;
};
Outcome Feed(std::string_view response, std::vector<size_t> cuts) {
  HttpResponseReader reader;
  HttpResponseReader::Step step = HttpResponseReader::Step::More;
  size_t at = 0;
  cuts.push_back(response.size());
  for (const size_t cut : cuts) {
    if (step != HttpResponseReader::Step::More || cut > response.size()) break;
    step = reader.Take(AsBytes(response.substr(at, cut - at)));
    EXPECT_LE(reader.Received(), reader.Total());
    at = cut;
  }
  uint64_t size = 0;
  const Buffer body = step == HttpResponseReader::Step::Done ? reader.TakeBody(size) : Buffer{};
  if (body) {
    EXPECT_EQ(body.data()[size], 0) << "the zero byte after the body";
  }
  return {step, body ? std::string(reinterpret_cast<const char*>(body.data()), size) : "",
          reader.Status()};
}

TEST(HttpResponse, CollectsExactlyTheAnnouncedBody) {
  const std::string response = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789";
  using Step = HttpResponseReader::Step;
  const struct {
    const char* what;
    std::vector<size_t> cuts;
    Step step;
  } cases[] = {
      {"one segment", {}, Step::Done},
      {"header split", {5, 20}, Step::Done},
      {"blank line split", {37}, Step::Done},
      {"body in bytes", {39, 40, 41, 42, 43, 44, 45, 46, 47, 48}, Step::Done},
      {"server closes early", {}, Step::More},
  };
  for (const auto& c : cases) {
    const std::string_view sent =
        c.step == Step::More ? std::string_view(response).substr(0, 45) : response;
    const Outcome outcome = Feed(sent, c.cuts);
    EXPECT_EQ(outcome.step, c.step) << c.what;
    if (c.step == Step::Done) {
      EXPECT_EQ(outcome.body, "0123456789") << c.what;
    }
  }
  EXPECT_EQ(Feed(response + "next response", {}).body, "0123456789");
}

TEST(HttpResponse, FailsOnABadHeaderOrALengthThatCannotBeHeld) {
  using Step = HttpResponseReader::Step;
  const std::string tooLong = "HTTP/1.1 200 OK\r\n" + std::string(5000, 'x');
  EXPECT_EQ(Feed(tooLong, {1000, 2000, 3000, 4000}).status, kHttpFailure);
  EXPECT_EQ(Feed("HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nabc", {}).step, Step::Failed);
  const Outcome huge = Feed("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999\r\n\r\nabc", {});
  EXPECT_EQ(huge.step, Step::Failed);
  EXPECT_EQ(huge.status, EFI_OUT_OF_RESOURCES);
}

}  // namespace
}  // namespace qx::net
