#include "update/net/http_client.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "fake_network.h"
#include "runtime/byte_writer.h"
#include "runtime/services.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/storage.h"
#include "update/net/dns_client.h"
#include "update/net/download.h"

namespace qx::net {
namespace {

constexpr uint64_t kSecond = 1'000'000;

Bytes Text(std::string_view text) {
  return CopyOf(BytesOfElements(text));
}

Bytes Response(ByteView body) {
  Bytes response =
      Text("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
  response.insert(response.end(), body.begin(), body.end());
  return response;
}

Bytes Cut(Bytes bytes, size_t count) {
  bytes.resize(bytes.size() - count);
  return bytes;
}

// The response cut into segments at the given offsets, then into segments of the largest size.
std::vector<Bytes> Segments(const Bytes& response, std::vector<size_t> cuts = {}) {
  std::vector<Bytes> segments;
  size_t at = 0;
  for (size_t cut : cuts) {
    segments.emplace_back(response.begin() + at, response.begin() + cut);
    at = cut;
  }
  for (; at < response.size(); at += kTcpSegmentSize)
    segments.emplace_back(response.begin() + at,
                          response.begin() + std::min(at + kTcpSegmentSize, response.size()));
  return segments;
}

Bytes Zip(std::string_view name, const Bytes& content) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  Bytes packed(deflateBound(&stream, content.size()));
  stream.next_in = content.data();
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  ByteWriter out;
  out.U32(0x04034B50).U16(20).U16(0).U16(8).U32(0);
  out.U32(static_cast<uint32_t>(::crc32(0, content.data(), static_cast<uInt>(content.size()))));
  out.U32(static_cast<uint32_t>(packed.size())).U32(static_cast<uint32_t>(content.size()));
  out.U16(static_cast<uint16_t>(name.size())).U16(0).Append(BytesOfElements(name));
  return out.Append(packed).Take();
}

// A connected HTTP session on a new card.
struct Connection {
  fake::NetworkCard& card = fake::AddNetworkCard();
  TELV_HTTP_PROTOCOL http = gTelvHttp;
  TELV_DOWNLOAD_PROTOCOL download = gTelvDownload;
  HTTP_SESSION* session = nullptr;

  Connection(const Connection&) = delete;
  Connection() {
    http.ImageHandle = gImageHandle;
    EFI_IPv4_ADDRESS station{192, 168, 77, 20}, mask{255, 255, 255, 0};
    EXPECT_EQ(http.HTTPInit(&http, &session, &station, &mask), EFI_SUCCESS);
    EXPECT_EQ(http.HTTPConnect(&http, card.controller, nullptr, session), EFI_SUCCESS);
    http.HttpSession = download.HttpSession = session;
  }

  // The caller owns the session and what it points to.
  ~Connection() {
    gBS->FreePool(session->TcpConfig->ControlOption);
    gBS->FreePool(session->TcpConfig);
    gBS->FreePool(session->Tcp);
    session->~HTTP_SESSION();
    gBS->FreePool(session);
  }

  EFI_STATUS GetIndex() {
    char host[] = "download.update.example", path[] = "/pub/b810q.idx";
    return http.GetIndex(&http, session, host, path);
  }

  EFI_STATUS Download(void** rom, uint64_t* size, bool copy = false) {
    char host[] = "download.update.example", path[] = "/pub/b810q/B810Q1402.zip";
    return download.Download_File(&download, host, path, true, copy, rom, size);
  }
};

const std::string kIndex =
    "<version>\t1201\r\n<release-date>\t01/02/2019\r\n<path>\t/pub/b810q/B810Q1201.zip\r\n"
    "<version>\t1402\r\n<release-date>\t23/09/2019\r\n<path>\t/pub/b810q/B810Q1402.zip\r\n";

Bytes Image(size_t size) {
  Bytes image(size);
  for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 131 >> 7);
  return image;
}

TEST(HttpClient, FetchesTheIndexAndThenTheArchiveOnOneConnection) {
  Connection connection;
  const Bytes image = Image(300'000);
  const Bytes archive = Zip("B810Q1402.CAP", image);
  // The header of the index ends in the third segment. Each transmission completes after its
  // Transmit has returned, so the flag of the first is still set when the second is sent.
  connection.card.http.responses = {Segments(Response(Text(kIndex)), {20, 30}),
                                    Segments(Response(archive), {10})};

  ASSERT_EQ(connection.GetIndex(), EFI_SUCCESS);
  EXPECT_EQ(connection.session->IndexCount, 2);
  EXPECT_EQ(connection.session->IndexRecords[0].Version, 1402u);
  EXPECT_EQ(connection.session->IndexRecords[0].Name, u"B810Q1402.zip");

  void* rom = nullptr;
  uint64_t size = 0;
  ASSERT_EQ(connection.Download(&rom, &size), EFI_SUCCESS);
  ASSERT_EQ(size, image.size());
  EXPECT_EQ(0, std::memcmp(rom, image.data(), image.size()));
  EXPECT_EQ(std::u16string(gTelvDownload.FileName), u"B810Q1402.CAP");
  uint64_t total = 1, received = 1;
  connection.download.GetProgress(&connection.download, &total, &received);
  EXPECT_EQ(total + received, 0u) << "zero between responses";

  ASSERT_EQ(connection.card.http.requests.size(), 2u);
  for (const std::string& request : connection.card.http.requests) {
    EXPECT_NE(request.find("\r\nAccept-Encoding: identity\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nHost: download.update.example\r\n"), std::string::npos);
  }
  EXPECT_TRUE(
      connection.card.http.requests[1].starts_with("GET /pub/b810q/B810Q1402.zip HTTP/1.1\r\n"));
}

TEST(HttpClient, EndsEveryBadResponseWithAnError) {
  const Bytes body = Text(kIndex);
  const struct {
    const char* what;
    std::vector<Bytes> response;
    bool closeAfter;
    EFI_STATUS status;
  } cases[] = {
      {"not found",
       {Text("HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!")},
       false,
       kHttpFailure},
      {"no length", {Text("HTTP/1.1 200 OK\r\n\r\n"), body}, true, kHttpFailure},
      {"zero length", {Text("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")}, false, kHttpFailure},
      {"closed early", {Cut(Response(body), 5)}, true, EFI_CONNECTION_FIN},
      {"silent server", {}, false, EFI_TIMEOUT},
      {"silent after the header",
       {Text("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc")},
       false,
       EFI_TIMEOUT},
  };
  for (const auto& c : cases) {
    Connection connection;
    connection.card.http.responses = {c.response};
    connection.card.http.closeAfter = c.closeAfter;
    const uint64_t start = fake::MicrosecondsSincePowerOn();
    EXPECT_EQ(connection.GetIndex(), c.status) << c.what;
    EXPECT_EQ(connection.session->IndexCount, 0) << c.what;
    EXPECT_EQ(connection.session->IndexRecords[0].Version, 0u) << c.what << ": nothing parsed";
    EXPECT_LE(fake::MicrosecondsSincePowerOn() - start, 16 * kSecond) << c.what;
  }
}

TEST(HttpClient, RefusesAnArchiveThatFailsItsCheck) {
  Connection connection;
  Bytes archive = Zip("B810Q1402.CAP", Image(5000));
  archive[14] ^= 1;  // The CRC-32.
  connection.card.http.responses = {Segments(Response(archive))};
  void* rom = nullptr;
  uint64_t size = 0;
  EXPECT_EQ(connection.Download(&rom, &size), EFI_CRC_ERROR);
  EXPECT_EQ(rom, nullptr);
}

// A drive on a port of the USB controller at PCI device `device` of the root bridge.
fake::Drive& AddUsbDrive(uint8_t device) {
  constexpr uint32_t kPciRootId = 0x0A0341D0;
  return fake::AddDrive(
      DevicePath()
          .AppendNode(ACPI_DEVICE_PATH, 1, ByteWriter().U32(kPciRootId).U32(0).Take())
          .AppendNode(HARDWARE_DEVICE_PATH, HW_PCI_DP, Bytes{0, device})
          .AppendNode(MESSAGING_DEVICE_PATH, MSG_USB_DP, Bytes{0, 0}));
}

TEST(Download, CopiesIntoTheRootOfEachUsbDriveOnly) {
  fake::Drive& usb = AddUsbDrive(4);
  fake::Drive& other = AddUsbDrive(5);
  fake::Drive& sata = fake::AddSataDrive();
  usb.files[u"\\BOOTX64.EFI"] = Bytes(100'000, 0xEE);
  usb.files[u"\\EFI\\BOOT\\BOOTX64.EFI"] = Bytes{1, 2, 3};
  const Bytes image = Image(4000);
  Connection connection;
  connection.card.http.responses = {Segments(Response(Zip("EFI/BOOT/BOOTX64.EFI", image)))};
  void* rom = nullptr;
  uint64_t size = 0;
  ASSERT_EQ(connection.Download(&rom, &size, true), EFI_SUCCESS);
  EXPECT_EQ(usb.files[u"\\BOOTX64.EFI"], image) << "replaced whole";
  EXPECT_EQ(other.files[u"\\BOOTX64.EFI"], image);
  EXPECT_EQ(usb.files[u"\\EFI\\BOOT\\BOOTX64.EFI"], (Bytes{1, 2, 3}));
  EXPECT_TRUE(sata.files.empty());

  Connection dots;
  dots.card.http.responses = {Segments(Response(Zip("a/..", image)))};
  ASSERT_EQ(dots.Download(&rom, &size, true), EFI_SUCCESS);
  EXPECT_EQ(usb.files.size(), 2u) << "nothing saved under \"..\"";
}

TEST(DnsClient, AsksTheResolverAndKeepsTheAddress) {
  fake::NetworkCard& card = fake::AddNetworkCard();
  card.dns.answer = [](ByteView query) -> std::optional<Bytes> {
    ByteWriter answer;
    answer.Append(query.first(2)).U8(0x81).U8(0x80).BigU16(1).BigU16(1).BigU16(0).BigU16(0);
    answer.Append(query.subspan(12)).U8(0xC0).U8(12).BigU16(1).BigU16(1).BigU32(60).BigU16(4);
    return answer.U32(0x5A4DA8C0).Take();  // 192.168.77.90
  };
  TELV_DNS_PROTOCOL dns = gTelvDns;
  dns.ImageHandle = gImageHandle;
  gStationAddress = {192, 168, 77, 20};
  gDnsServerAddress = {192, 168, 77, 53};
  EFI_IPv4_ADDRESS mask{255, 255, 255, 0};
  EFI_IP4_ROUTE_TABLE route{{}, {}, {192, 168, 77, 1}};
  EFI_IP4_IPCONFIG_DATA routes{gStationAddress, mask, 1, &route};
  DNS_SESSION* session = nullptr;
  ASSERT_EQ(dns.DNSInit(&dns, &session, &mask), EFI_SUCCESS);
  ASSERT_EQ(dns.DNSConnect(&dns, card.controller, &routes, session), EFI_SUCCESS);
  EXPECT_EQ(card.dns.config.RemotePort, 53);
  EXPECT_EQ(card.dns.config.RemoteAddress.Addr[3], 53);

  char name[] = "download.update.example";
  ASSERT_EQ(dns.GetIPbyName(&dns, session, name), EFI_SUCCESS);
  EXPECT_EQ(gServerAddress.Addr[3], 90);
  ASSERT_EQ(card.dns.queries.size(), 1u);
  EXPECT_EQ(card.dns.queries[0].size(), 16u + 25u);

  gServerAddress = {};
  card.dns.answer = nullptr;
  EXPECT_EQ(dns.GetIdxIPbyName(&dns, session), EFI_NOT_READY) << "no index server given yet";
  EXPECT_EQ(card.dns.queries.size(), 1u);
  gUpdateIndexHost = "index.update.example";
  const uint64_t start = fake::MicrosecondsSincePowerOn();
  EXPECT_EQ(dns.GetIdxIPbyName(&dns, session), EFI_TIMEOUT);
  EXPECT_GE(fake::MicrosecondsSincePowerOn() - start, 10 * kSecond);
  EXPECT_EQ(gServerAddress.Addr[3], 0);
  ASSERT_EQ(card.dns.queries.size(), 2u);
  EXPECT_EQ(card.dns.queries[1].size(), 16u + 22u) << "the given server's name";
  gUpdateIndexHost = {};

  card.dns.answer = [](ByteView query) -> std::optional<Bytes> {
    Bytes answer = CopyOf(query);
    answer[2] |= 0x80;  // A response, but without recursion available.
    return answer;
  };
  EXPECT_EQ(dns.GetIPbyName(&dns, session, name), kDnsNoAddress) << "the receive was free again";

  // The caller owns the session and what it points to.
  gBS->FreePool(session->UdpConfig);
  gBS->FreePool(session->Udp);
  gBS->FreePool(session);
}

}  // namespace
}  // namespace qx::net
