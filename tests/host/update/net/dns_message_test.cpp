#include "update/net/dns_message.h"

#include <gtest/gtest.h>

#include "runtime/byte_writer.h"

namespace qx::net {
namespace {

constexpr uint16_t kId = 0xBEEF;

Bytes Query(std::string_view name) {
  return BuildDnsQuery(kId, name).value();
}

TEST(DnsQuery, LabelsFollowTheHeader) {
  const Bytes two = {0xBE, 0xEF, 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0, 1, 'a', 1, 'b', 0, 0, 1, 0, 1};
  EXPECT_EQ(Query("a.b"), two);
  const Bytes single = {0xBE, 0xEF, 0x01, 0x00, 0,   1,   0, 0, 0, 0, 0,
                        0,    4,    'h',  'o',  's', 't', 0, 0, 1, 0, 1};
  EXPECT_EQ(Query("host"), single);
}

TEST(DnsQuery, RefusesNamesThatDoNotFit) {
  const std::string longest(31, 'x');
  EXPECT_TRUE(BuildDnsQuery(kId, longest + ".example"));
  for (const std::string& name :
       {longest + "x.example", std::string(""), std::string("a..b"), std::string(".a"),
        std::string("a."), longest + "." + longest + "." + longest + "." + longest})
    EXPECT_FALSE(BuildDnsQuery(kId, name)) << name;
}

// An answer to the query for "update.example": the question echoed, then the records.
struct Answer {
  uint8_t flags = 0x81, moreFlags = 0x80;
  uint16_t questions = 1;
  uint16_t qtype = 1, qclass = 1;
  std::vector<Bytes> records;
  int idDelta = 0;

  Bytes Build() const {
    const Bytes query = Query("update.example");
    ByteWriter out;
    out.BigU16(kId + idDelta).U8(flags).U8(moreFlags).BigU16(questions);
    out.BigU16(static_cast<uint16_t>(records.size())).BigU16(0).BigU16(0);
    out.Append(ByteView(query).subspan(12, query.size() - 16)).BigU16(qtype).BigU16(qclass);
    for (const Bytes& record : records) out.Append(record);
    return out.Take();
  }
};

Bytes Record(ByteView name, uint16_t type, uint16_t klass, Bytes data) {
  ByteWriter out;
  out.Append(name).BigU16(type).BigU16(klass).BigU32(300).BigU16(
      static_cast<uint16_t>(data.size()));
  return out.Append(data).Take();
}

const Bytes kPointer = {0xC0, 12};
const Bytes kLabels = {6, 'u', 'p', 'd', 'a', 't', 'e', 7, 'e', 'x', 'a', 'm', 'p', 'l', 'e', 0};
const Bytes kAddress = {192, 168, 1, 7};

TEST(DnsAnswer, TakesTheFirstARecordOfFourBytes) {
  const Bytes cname = Record(kPointer, 5, 1, {3, 'w', 'w', 'w', 0xC0, 12});
  const Bytes labelsThenPointer = {3, 'w', 'w', 'w', 0xC0, 12};
  const struct {
    const char* what;
    std::vector<Bytes> records;
  } cases[] = {
      {"compressed name", {Record(kPointer, 1, 1, kAddress)}},
      {"uncompressed name", {Record(kLabels, 1, 1, kAddress)}},
      {"labels ending in a pointer", {Record(labelsThenPointer, 1, 1, kAddress)}},
      {"after a CNAME", {cname, Record(kPointer, 1, 1, kAddress)}},
      {"after type 0x0101",
       {Record(kPointer, 0x0101, 1, {9, 9, 9, 9}), Record(kPointer, 1, 1, kAddress)}},
      {"after class 0x0101",
       {Record(kPointer, 1, 0x0101, {9, 9, 9, 9}), Record(kPointer, 1, 1, kAddress)}},
      {"after an A record of six bytes",
       {Record(kPointer, 1, 1, {9, 9, 9, 9, 9, 9}), Record(kPointer, 1, 1, kAddress)}},
  };
  const Bytes query = Query("update.example");
  for (const auto& c : cases) {
    const DnsAnswer answer = DNS_CheckAnswer(Answer{.records = c.records}.Build(), query);
    ASSERT_TRUE(answer.address) << c.what << ": " << answer.complaint;
    EXPECT_EQ(0, CompareMemory(answer.address->Addr, kAddress.data(), 4)) << c.what;
  }
}

TEST(DnsAnswer, RefusesWhatIsNoAnswerToTheQuery) {
  const Bytes good = Record(kPointer, 1, 1, kAddress);
  const struct {
    const char* what;
    Answer answer;
    std::string_view complaint;
  } cases[] = {
      {"other id", {.records = {good}, .idDelta = 1}, "Transaction ID wrong!\n"},
      {"QR clear", {.flags = 0x01, .records = {good}}, "Query error: not standard query!\n"},
      {"RA clear", {.moreFlags = 0x00, .records = {good}}, "Query error: not standard query!\n"},
      {"two questions", {.questions = 2, .records = {good}}, "question count wrong!\n"},
      {"type AAAA asked", {.qtype = 28, .records = {good}}, "Not Type A,Class IN!\n"},
      {"class 0x0101 asked", {.qclass = 0x0101, .records = {good}}, "Not Type A,Class IN!\n"},
      {"no records", {}, "no IP answer!\n"},
      {"only AAAA", {.records = {Record(kPointer, 28, 1, Bytes(16, 1))}}, "no IP answer!\n"},
      {"label overruns",
       {.records = {Record(Bytes{0x3F, 'x'}, 1, 1, kAddress)}},
       "no IP answer!\n"},
      {"bad label kind", {.records = {Record(Bytes{0x80, 1}, 1, 1, kAddress)}}, "no IP answer!\n"},
  };
  const Bytes query = Query("update.example");
  for (const auto& c : cases) {
    const DnsAnswer answer = DNS_CheckAnswer(c.answer.Build(), query);
    EXPECT_FALSE(answer.address) << c.what;
    EXPECT_EQ(answer.complaint, c.complaint) << c.what;
  }
}

TEST(DnsAnswer, EveryCutOfAGoodAnswerIsRefused) {
  const Bytes query = Query("update.example");
  const Bytes whole = Answer{.records = {Record(kPointer, 1, 1, kAddress)}}.Build();
  ASSERT_TRUE(DNS_CheckAnswer(whole, query).address);
  for (size_t size = 0; size < whole.size(); ++size)
    EXPECT_FALSE(DNS_CheckAnswer(ByteView(whole).first(size), query).address) << size;

  Bytes otherName = whole;
  otherName[13] = 'U';
  EXPECT_EQ(DNS_CheckAnswer(otherName, query).complaint, "question query wrong!\n");
}

}  // namespace
}  // namespace qx::net
