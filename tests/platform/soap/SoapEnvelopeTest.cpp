/*
 * Tests both directions of the SOAP envelope code: requests built from an operation's description
 * and a list of values, and replies read back into a value or a CommunicationException.
 * Descriptions come from the test service's contract, replies from SoapReplies or from XML pieced
 * together here, and many requests are checked by reading an element back out of them. The last
 * tests bound the memory a large reply may take, scaled by a cost per heap byte measured in the
 * same process.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <string>

#include "platform/soap/CommunicationException.h"
#include "platform/soap/SoapEnvelope.h"
#include "tests/platform/soap/TestServiceClient.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/SoapReplies.h"

namespace {

using platform::CommunicationErrorKind;
using platform::CommunicationException;
using platform::SoapEnvelope;
using platform::SoapValue;
using testsupport::SoapReplies;

// Hands out a reference, so the contract must keep the description alive after this call. The
// tests rely on Echo taking first and second, Flag taking one value and Ping taking nothing.
const platform::OperationDescription& Op(const std::string& name) {
    return soaptest::ITestService::Contract()->Operation(name);
}

TEST(SoapEnvelopeTest, RequestIsTheWrappedOperationWithItsParametersInOrder) {
    // std::monostate is the null argument and becomes an element marked xsi:nil.
    auto body = SoapEnvelope::BuildRequest(soaptest::Ns, Op("Echo"), {std::string("one"), std::monostate{}});
    EXPECT_EQ(body,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
              "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body>"
              "<Echo xmlns=\"http://example.test/svc/\"><first>one</first><second xsi:nil=\"true\"/></Echo>"
              "</s:Body></s:Envelope>");
}

// A large text that needs no escaping (a picture as base-64) is a part of the request of its
// own, the argument's very buffer, never copied; one that needs escaping goes in the document.
// Joined, the parts are the request.
TEST(SoapEnvelopeTest, ALargePlainTextIsHandedOverAsAPartOfItsOwn) {
    // Exactly the threshold, which is inclusive: this size is handed over, while one byte less,
    // tried below, stays in the document.
    std::string picture(SoapEnvelope::HandedOverBytes, 'Q');
    // Puts in the base-64 characters that are neither letters nor digits; none of them needs
    // escaping, so the text still qualifies.
    picture.replace(0, 4, "+/=9");
    const std::string kept = picture;
    // Taken before the moves. Moving a string this long passes its heap buffer along, so the same
    // address must turn up in the middle part.
    const char* buffer = picture.data();
    platform::ObjectArray arguments;  // not a braced list, which would copy the text
    arguments.emplace_back(std::move(picture));
    arguments.emplace_back(std::string("b"));
    auto parts = SoapEnvelope::BuildRequestParts(soaptest::Ns, Op("Echo"), std::move(arguments));
    // The document up to the opening tag of first, the text itself, and everything from its
    // closing tag on.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].data(), buffer);
    EXPECT_TRUE(parts[0].ends_with("<first>"));
    EXPECT_TRUE(parts[2].starts_with("</first><second>b</second>"));
    const std::string joined = parts[0] + parts[1] + parts[2];
    EXPECT_EQ(testsupport::ElementText(joined, "first"), kept);
    EXPECT_EQ(joined, SoapEnvelope::BuildRequest(soaptest::Ns, Op("Echo"), {kept, std::string("b")}));
    // Shorter, or with a character the document escapes: in the document, one part.
    for (const std::string& text : {std::string(SoapEnvelope::HandedOverBytes - 1, 'Q'), kept + "&",
                                    kept + "<", kept + ">", kept + "\r"}) {
        // The last four texts are over the threshold, so only the character at their end keeps
        // them in the document. The braced list copies the text, which does no harm here because
        // no buffer is compared.
        const auto one = SoapEnvelope::BuildRequestParts(soaptest::Ns, Op("Echo"), {text, std::monostate{}});
        ASSERT_EQ(one.size(), 1u) << text.substr(text.size() - 2);
        EXPECT_EQ(testsupport::ElementText(one[0], "first"), text);
    }
    // A text the request cannot carry is refused, large or not.
    EXPECT_THROW(
        SoapEnvelope::BuildRequestParts(soaptest::Ns, Op("Echo"), {kept + "\xEF\xBF\xBE", std::string()}),
        std::invalid_argument);
}

TEST(SoapEnvelopeTest, TextIsEscapedAndNonAsciiTravelsAsUtf8) {
    const std::string tricky = "a<b & c>d \"q\" 'p' \xE5\xBC\xA0\xE4\xB8\x89 \xC3\xA9";
    auto body = SoapEnvelope::BuildRequest(soaptest::Ns, Op("Echo"), {tricky, std::string()});
    EXPECT_NE(body.find("a&lt;b &amp; c&gt;d"), std::string::npos);
    EXPECT_NE(body.find("\xE5\xBC\xA0\xE4\xB8\x89"), std::string::npos);
    // Read back through an XML reader, the text must be the same, however its quotes were written.
    EXPECT_EQ(testsupport::ElementText(body, "first"), tricky);
    EXPECT_EQ(testsupport::ElementText(body, "second"), "");
}

TEST(SoapEnvelopeTest, CarriageReturnsTravelAsReferencesAndReadBackUnchanged) {
    // A raw CR would reach the server as a line feed: readers normalise line ends.
    const std::string text = "line one\r\nline two\rthree\tfour\n";
    auto body = SoapEnvelope::BuildRequest(soaptest::Ns, Op("Echo"), {text, std::string()});
    EXPECT_EQ(body.find('\r'), std::string::npos);
    // Only the CR becomes a reference; tabs and line feeds stay as they are in element text.
    EXPECT_NE(body.find("line one&#13;\nline two&#13;three\tfour\n"), std::string::npos);
    EXPECT_EQ(testsupport::ElementText(body, "first"), text);
}

TEST(SoapEnvelopeTest, ATextXmlCannotCarryIsRefusedNamingTheParameterAndTheCharacter) {
    struct Case {
        std::string text;
        const char* said;
    };
    // A surrogate such as U+D800 is reported by its number although it is no valid UTF-8 either,
    // while overlong, cut off and out of range sequences are reported as not UTF-8.
    const Case refused[] = {
        {"\x1B[2J", "U+001B"},         {std::string("nul\0byte", 8), "U+0000"},
        {"bell\x07", "U+0007"},        {"\xEF\xBF\xBE", "U+FFFE"},
        {"\xEF\xBF\xBF", "U+FFFF"},    {"\xED\xA0\x80", "U+D800"},
        {"cut \xC3", "not UTF-8"},     {"\xC0\xAF overlong", "not UTF-8"},
        {"\xE0\x80\xAF", "not UTF-8"}, {"\xF4\x90\x80\x80 past U+10FFFF", "not UTF-8"},
        {"\xFF", "not UTF-8"},
    };
    for (const auto& c : refused) {
        try {
            // The bad text goes second, behind a good one, so a message that just named the first
            // parameter would fail the test.
            SoapEnvelope::BuildRequest(soaptest::Ns, Op("Echo"), {std::string("fine"), c.text});
            ADD_FAILURE() << "sent: " << c.said;
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("second"), std::string::npos) << message;
            EXPECT_NE(message.find(c.said), std::string::npos) << message;
        }
    }
    // Every character XML 1.0 has goes out, whatever its plane.
    const std::string allowed =
        "\t\n\r \x7F \xC2\x80 \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBD \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF";
    const auto body = SoapEnvelope::BuildRequest(soaptest::Ns, Op("Echo"), {allowed, std::monostate{}});
    // The CR among these characters comes back only because it was sent as a reference.
    EXPECT_EQ(testsupport::ElementText(body, "first"), allowed);
}

TEST(SoapEnvelopeTest, BooleansAndEmptyOperations) {
    EXPECT_NE(SoapEnvelope::BuildRequest(soaptest::Ns, Op("Flag"), {true}).find("<value>true</value>"),
              std::string::npos);
    EXPECT_NE(SoapEnvelope::BuildRequest(soaptest::Ns, Op("Ping"), {})
                  .find("<Ping xmlns=\"http://example.test/svc/\"/>"),
              std::string::npos);
    // Flag declares one parameter, so an empty argument list is refused instead of being sent as a
    // request without its value.
    EXPECT_THROW(SoapEnvelope::BuildRequest(soaptest::Ns, Op("Flag"), {}), std::invalid_argument);
}

// One row of the reply table. If error is set, the read must throw that kind and expected is
// ignored; if it is empty, the value read must equal expected.
struct ReplyCase {
    const char* name;
    const char* operation;
    long status;
    std::string body;
    std::optional<CommunicationErrorKind> error;
    SoapValue expected;
};

std::string Wrap(const std::string& inner) {
    return SoapReplies::Envelope(inner);
}

class ReadReplyTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReadReplyTest, ReadsTheResultOrFailsWithItsCause) {
    const auto& c = GetParam();
    if (c.error) {
        try {
            SoapEnvelope::ReadReply(soaptest::Ns, Op(c.operation), c.status, c.body);
            // FAIL records the failure and returns without throwing, so the handler below cannot
            // mistake it for the expected exception. An exception of another type leaves the test
            // and fails it too.
            FAIL() << "no failure";
        } catch (const CommunicationException& e) {
            EXPECT_EQ(e.Kind(), *c.error) << e.what();
        }
    } else {
        EXPECT_EQ(SoapEnvelope::ReadReply(soaptest::Ns, Op(c.operation), c.status, c.body), c.expected);
    }
}

const std::string ns = soaptest::Ns;
// Elements are matched by namespace, not prefix: OtherPrefixes is read, while WrongNamespace has
// no result. Nil and empty text stay distinct for Echo, but a nil boolean is an error. Boolean
// text is trimmed, so " 1 " gives true. A fault wins over the status: Fault200 and Fault500 both
// report Fault. Without one, an error status wins over the body: 404 with HTML is not a malformed
// reply, and 503 fails although it carries a good result. The lambda at the end turns each row's
// name into a test name, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadReplyTest,
    testing::Values(
        ReplyCase{"Text", "Echo", 200, SoapReplies::Result(ns, "Echo", "x<y"), {}, std::string("x<y")},
        ReplyCase{"Nil", "Echo", 200, SoapReplies::Result(ns, "Echo", std::nullopt), {}, std::monostate{}},
        ReplyCase{"EmptyText", "Echo", 200, SoapReplies::Result(ns, "Echo", ""), {}, std::string()},
        ReplyCase{"OtherPrefixes",
                  "Echo",
                  200,
                  "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
                  "<r:EchoResponse xmlns:r=\"http://example.test/svc/\"><r:EchoResult>v</r:EchoResult>"
                  "</r:EchoResponse></e:Body></e:Envelope>",
                  {},
                  std::string("v")},
        ReplyCase{"CData",
                  "Echo",
                  200,
                  Wrap("<EchoResponse xmlns=\"" + ns +
                       "\"><EchoResult><![CDATA[<a>]]></EchoResult></EchoResponse>"),
                  {},
                  std::string("<a>")},
        ReplyCase{"True", "Flag", 200, SoapReplies::Result(ns, "Flag", "true"), {}, true},
        ReplyCase{"One", "Flag", 200, SoapReplies::Result(ns, "Flag", " 1 "), {}, true},
        ReplyCase{"False", "Flag", 200, SoapReplies::Result(ns, "Flag", "false"), {}, false},
        ReplyCase{"Zero", "Flag", 200, SoapReplies::Result(ns, "Flag", "0"), {}, false},
        ReplyCase{"EmptyResponse", "Ping", 200, SoapReplies::Empty(ns, "Ping"), {}, std::monostate{}},
        ReplyCase{"NotABoolean",
                  "Flag",
                  200,
                  SoapReplies::Result(ns, "Flag", "yes"),
                  CommunicationErrorKind::WrongResultType,
                  {}},
        ReplyCase{"NilBoolean",
                  "Flag",
                  200,
                  SoapReplies::Result(ns, "Flag", std::nullopt),
                  CommunicationErrorKind::WrongResultType,
                  {}},
        ReplyCase{"TextWithElements",
                  "Echo",
                  200,
                  Wrap("<EchoResponse xmlns=\"" + ns + "\"><EchoResult><a>1</a></EchoResult></EchoResponse>"),
                  CommunicationErrorKind::WrongResultType,
                  {}},
        ReplyCase{"NoResult",
                  "Echo",
                  200,
                  SoapReplies::Empty(ns, "Echo"),
                  CommunicationErrorKind::MissingResult,
                  {}},
        ReplyCase{"OtherOperation",
                  "Echo",
                  200,
                  SoapReplies::Result(ns, "Flag", "true"),
                  CommunicationErrorKind::MissingResult,
                  {}},
        ReplyCase{"WrongNamespace",
                  "Echo",
                  200,
                  SoapReplies::Result("urn:other", "Echo", "v"),
                  CommunicationErrorKind::MissingResult,
                  {}},
        ReplyCase{"NotXml", "Echo", 200, "<<<", CommunicationErrorKind::MalformedReply, {}},
        ReplyCase{"Truncated",
                  "Echo",
                  200,
                  SoapReplies::Result(ns, "Echo", "v").substr(0, 60),
                  CommunicationErrorKind::MalformedReply,
                  {}},
        ReplyCase{"NotAnEnvelope",
                  "Echo",
                  200,
                  "<html><body>hi</body></html>",
                  CommunicationErrorKind::MalformedReply,
                  {}},
        ReplyCase{"Fault500",
                  "Echo",
                  500,
                  SoapReplies::Fault("s:Server", "boom"),
                  CommunicationErrorKind::Fault,
                  {}},
        ReplyCase{"Fault200",
                  "Echo",
                  200,
                  SoapReplies::Fault("s:Client", "bad"),
                  CommunicationErrorKind::Fault,
                  {}},
        ReplyCase{
            "Status404Html", "Echo", 404, "<html>not here</html>", CommunicationErrorKind::HttpStatus, {}},
        ReplyCase{"Status500Empty", "Echo", 500, "", CommunicationErrorKind::HttpStatus, {}},
        ReplyCase{"Status503WithResult",
                  "Echo",
                  503,
                  SoapReplies::Result(ns, "Echo", "v"),
                  CommunicationErrorKind::HttpStatus,
                  {}}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST(SoapEnvelopeTest, FaultCarriesItsCodeAndString) {
    try {
        SoapEnvelope::ReadReply(soaptest::Ns, Op("Echo"), 500,
                                SoapReplies::Fault("s:Server", "Object not found"));
        FAIL();
    } catch (const CommunicationException& e) {
        EXPECT_STREQ(e.what(), "Object not found");
        // The code is kept as the server wrote it, prefix included.
        EXPECT_EQ(e.FaultCode(), "s:Server");
        EXPECT_EQ(e.HttpStatusCode(), 500);
    }
}

// Names are resolved against declarations gathered once: these replies took tens of minutes
// when every name rescanned every attribute in scope, and take well under a second now.
TEST(SoapEnvelopeTest, ManyAttributesAndElementsReadInOnePass) {
    std::string attributes;
    // These nil attributes have prefixes of their own, p0 to p599999, not one bound to the schema
    // instance namespace, so the result must be the text v and not null.
    for (int i = 0; i < 600'000; ++i) attributes += " p" + std::to_string(i) + ":nil=\"1\"";
    const auto manyNils = Wrap("<EchoResponse xmlns=\"" + ns + "\"><EchoResult" + attributes +
                               ">v</EchoResult></EchoResponse>");
    EXPECT_EQ(SoapEnvelope::ReadReply(ns, Op("Echo"), 200, manyNils), SoapValue(std::string("v")));

    std::string bodyAttributes;
    std::string decoys;
    for (int i = 0; i < 300'000; ++i) {
        bodyAttributes += " a" + std::to_string(i) + "=\"\"";
        // The decoys have the right local name, but their prefix is never declared, so each must
        // be resolved and passed over before the real response, which comes last. If each of
        // 300,000 names scanned 300,000 attributes, that would be 90 billion steps.
        decoys += "<q:EchoResponse/>";
    }
    // Spelled out because Wrap takes only the content of the Body and has no place for attributes
    // on it.
    const auto manyChildren = "<s:Envelope xmlns:s=\"" + std::string(SoapEnvelope::EnvelopeNamespace) +
                              "\"><s:Body" + bodyAttributes + ">" + decoys + "<EchoResponse xmlns=\"" + ns +
                              "\"><EchoResult>w</EchoResult></EchoResponse></s:Body></s:Envelope>";
    EXPECT_EQ(SoapEnvelope::ReadReply(ns, Op("Echo"), 200, manyChildren), SoapValue(std::string("w")));
}

// What a fresh byte of heap, written, costs in this build: one, or more under a sanitizer
// that keeps shadow memory beside the heap.
double HeapByteCost() {
    constexpr std::size_t Size = 16u * 1024 * 1024;
    // Gives free heap pages back to the system. Otherwise the string could reuse pages the process
    // already holds, and the growth would come out too small.
    malloc_trim(0);
    testsupport::PeakMemory memory;
    std::string bytes(Size, 'x');
    const auto growth = memory.GrowthBytes();
    // Uses the string after the measurement, so the allocation is not one that nobody reads.
    EXPECT_EQ(bytes[Size / 2], 'x');
    // Growth of 24 MiB for these 16 MiB gives 1.5. Anything under 1 is raised to 1, so that a low
    // reading cannot tighten the limits multiplied by this cost.
    return std::max(1.0, static_cast<double>(growth) / Size);
}

// A long text result is cut out of the body it was read from: the reply is held once, not
// as the body, a copy in the document and a copy of the text.
TEST(SoapEnvelopeTest, ALongTextResultIsReadWhereItLies) {
    const std::string head = "[{\"a\":\"<&>\"}]";
    const std::string escapedHead = "[{&quot;a&quot;:&quot;&lt;&amp;&gt;&quot;}]";
    std::string text(32u * 1024 * 1024, 'x');
    // Replaces as many characters as it inserts, so the text stays at 32 MiB.
    text.replace(0, head.size(), head);
    const double cost = HeapByteCost();
    for (const bool cdata : {false, true}) {
        // CDATA carries the text raw, which works because "]]>" does not occur in it. The other
        // form swaps the head for its escaped spelling, so references have to be decoded in front
        // of a long plain tail.
        const std::string inner = cdata ? "<![CDATA[" + text + "]]>" : escapedHead + text.substr(head.size());
        auto body =
            Wrap("<EchoResponse xmlns=\"" + ns + "\"><EchoResult>" + inner + "</EchoResult></EchoResponse>");
        malloc_trim(0);
        testsupport::PeakMemory memory;
        // The body is moved in; a copy made for the call would by itself add 32 MiB and break the
        // limit below.
        const auto value = SoapEnvelope::ReadReply(ns, Op("Echo"), 200, std::move(body));
        // A quarter of the text, 8 MiB at a cost of 1, leaves room for bookkeeping but not for a
        // second copy of the text.
        EXPECT_LT(memory.GrowthBytes(), cost * static_cast<double>(text.size() / 4))
            << (cdata ? "CDATA" : "text");
        ASSERT_TRUE(std::holds_alternative<std::string>(value));
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both 32 MiB strings on a
        // mismatch.
        EXPECT_TRUE(std::get<std::string>(value) == text) << (cdata ? "CDATA" : "text");
    }
    // A text in pieces is joined.
    EXPECT_EQ(
        SoapEnvelope::ReadReply(ns, Op("Echo"), 200,
                                Wrap("<EchoResponse xmlns=\"" + ns +
                                     "\"><EchoResult>a<!--c--><![CDATA[<b>]]>c</EchoResult></EchoResponse>")),
        SoapValue(std::string("a<b>c")));
}

// Every element and attribute is a node of the document, sixteen and eight times the bytes
// that code the shortest ones: a reply within its size limit made of them is refused rather
// than read at gigabytes.
TEST(SoapEnvelopeTest, AReplyOfNothingButMarkupIsRefusedWithinAFewTimesItsSize) {
    constexpr std::size_t Size = 16u * 1024 * 1024;
    // Stops inside the Body's start tag, so that one document can close it and add child elements
    // while the other goes on with attributes.
    const std::string open =
        "<s:Envelope xmlns:s=\"" + std::string(SoapEnvelope::EnvelopeNamespace) + "\"><s:Body";
    std::string elements = open + ">";
    while (elements.size() < Size) elements += "<a/>";
    // At four bytes for each element, the 16 MiB hold about 4.2 million of them; at five bytes for
    // each attribute, the other document holds about 3.4 million.
    elements += "</s:Body></s:Envelope>";
    std::string attributes = open;
    while (attributes.size() < Size) attributes += " a=\"\"";  // the reader does not look for twins
    attributes += "/></s:Envelope>";
    const double cost = HeapByteCost();
    for (auto* body : {&elements, &attributes}) {
        // Read before the body is moved away, since the string's size cannot be relied on
        // afterwards.
        const auto size = body->size();
        malloc_trim(0);
        testsupport::PeakMemory memory;
        try {
            SoapEnvelope::ReadReply(ns, Op("Echo"), 200, std::move(*body));
            ADD_FAILURE() << "read";
        } catch (const CommunicationException& e) {
            // The refusal has the same kind as XML that does not parse, so callers cannot tell the
            // two apart by kind.
            EXPECT_EQ(e.Kind(), CommunicationErrorKind::MalformedReply) << e.what();
        }
        // Checked after the refusal, so it covers what the reader built before giving up. At a
        // cost of 1 the limit is about 112 MiB for 16 MiB of markup, just under the 8 times that
        // the cheaper of the two documents would need.
        EXPECT_LT(memory.GrowthBytes(), cost * 7.0 * static_cast<double>(size));  // unbounded: 8 and 16 times
    }
}

}  // namespace
