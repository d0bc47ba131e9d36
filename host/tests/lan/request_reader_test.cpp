/*
 * Checks the path from raw HTTP text to a request and from a response back to raw text, with no
 * socket involved. Parsing is entered at three depths: parse_request_head takes a head alone,
 * RequestReader takes bytes in pieces and answers with a Step, and read_request takes one finished
 * string. A reader is fed while it answers read_more; the tests take the request once it answers
 * complete, and the leftover bytes after that. Most tables pair an input with its expected result
 * in a small struct that drives a parameterised suite. The route and response tests stand apart
 * and start from plain strings, statuses and bodies.
 */
#include "lan/request.hpp"
#include "lan/response.hpp"
#include "lan/router.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dorven::lan {
namespace {

// The header holds what follows "Authorization: ", scheme included. An empty token means that no
// bearer token was found, which is not a parse failure.
struct BearerCase {
    std::string header;
    std::string token;
};

class BearerToken : public ::testing::TestWithParam<BearerCase> {};

// The scheme counts only as "Bearer" or "bearer", and the spaces around the token are trimmed, so
// "bearer  x " gives "x". With another scheme or spelling the head still parses and only the token
// stays empty.
TEST_P(BearerToken, IsReadFromTheTwoUsualSpellingsOnly) {
    // The text ends after its last header line, without the empty line that closes a head on the
    // wire; parse_request_head works without it.
    auto head =
        parse_request_head("GET / HTTP/1.1\r\nAuthorization: " + GetParam().header + "\r\n");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->bearer_token, GetParam().token);
}

INSTANTIATE_TEST_SUITE_P(Cases, BearerToken,
                         ::testing::Values(BearerCase{"Bearer abc", "abc"},
                                           BearerCase{"bearer  x ", "x"},
                                           BearerCase{"BEARER x", ""},
                                           BearerCase{"Basic dXNlcg==", ""},
                                           BearerCase{"Bearer", ""}, BearerCase{"Bearer    ", ""}));

TEST(RequestHead, LaterAuthorizationHeaderReplacesTheEarlierOne) {
    // The two header lines also differ in form: the request line ends in a bare "\n", the names
    // differ in case, and the second has no space after its colon. The later value can only win if
    // these variations are read alike.
    auto head = parse_request_head(
        "GET / HTTP/1.1\nauthorization: Bearer first\r\nAUTHORIZATION:Bearer second\r\n");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->bearer_token, "second");
}

// A length of 0 is also the answer for text that is not a number, so a caller cannot tell "0" from
// a bad value by this result.
struct LengthCase {
    std::string value;
    std::uint64_t length;
};

class ContentLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ContentLength, AcceptsOnlyPlainDecimalNumbers) {
    EXPECT_EQ(parse_content_length(GetParam().value), GetParam().length);
}

// One leading plus is accepted, but the rest must be digits to the end: "1 0" gives 0, not 1.
// 18446744073709551615 is the largest 64-bit value; one more gives 0 instead of wrapping round or
// stopping at the maximum.
INSTANTIATE_TEST_SUITE_P(Cases, ContentLength,
                         ::testing::Values(LengthCase{"10", 10}, LengthCase{"+7", 7},
                                           LengthCase{"+", 0}, LengthCase{"-", 0},
                                           LengthCase{"-3", 0}, LengthCase{"1 0", 0},
                                           LengthCase{"0x10", 0}, LengthCase{"", 0},
                                           LengthCase{"18446744073709551615", UINT64_MAX},
                                           LengthCase{"18446744073709551616", 0}));

// A length over the limit does not make the head fail. 99999999 is stored as 4 * 1024 * 1024 =
// 4194304, so code that reads content_length sees the cut value, not the one the client sent.
TEST(RequestHead, DeclaredLengthIsCutToTheBodyLimit) {
    auto head = parse_request_head("POST /x HTTP/1.1\r\nContent-Length: 99999999\r\n");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->content_length, 4u * 1024 * 1024);
}

// The path is expected decoded and the query as it was sent, both without the question mark
// between them.
struct TargetCase {
    std::string target;
    std::string path;
    std::string query;
};

class RequestTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(RequestTarget, IsSplitAtTheFirstQuestionMarkAndThePathDecoded) {
    auto head = parse_request_head("GET " + GetParam().target + " HTTP/1.1\r\n");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->path, GetParam().path);
    EXPECT_EQ(head->query, GetParam().query);
}

// Only the path is decoded: "%20" in the query stays as it is, and a second "?" belongs to the
// query. A plus in the path becomes a space. A broken escape is kept literally and decoding goes
// on after it, so "/%zz%41" gives "/%zzA". The byte FF is not valid UTF-8 and becomes U+FFFD,
// written as EF BF BD.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestTarget,
    ::testing::Values(TargetCase{"/assets/app.js?v=2", "/assets/app.js", "v=2"},
                      TargetCase{"/a+b%20c", "/a b c", ""},
                      TargetCase{"/x?a=1?b=%20", "/x", "a=1?b=%20"},
                      TargetCase{"/100%", "/100%", ""}, TargetCase{"/%4", "/%4", ""},
                      TargetCase{"/%zz%41", "/%zzA", ""},
                      TargetCase{"/%C3%A9l%C3%A8ve", "/\xC3\xA9l\xC3\xA8ve", ""},
                      TargetCase{"/%FF", "/\xEF\xBF\xBD", ""}));

// The words are counted in the first line alone; the Host line below "GET" does not make up for
// the missing target.
TEST(RequestHead, RequestLineWithFewerThanTwoWordsIsRefused) {
    EXPECT_FALSE(parse_request_head("GET\r\nHost: x\r\n"));
    EXPECT_FALSE(parse_request_head(""));
}

// Ten body bytes are declared and four arrive, so feed asks for more. Once peer_stopped is called
// the head is whole and the short body is accepted as it stands, which leaves it to the route to
// judge the content.
TEST(RequestReader, KeepsAPartialBodyWhenThePeerStops) {
    RequestReader reader;
    EXPECT_EQ(reader.feed("POST /api/wifi/login HTTP/1.1\r\nContent-Length: 10\r\n\r\nabcd"),
              RequestReader::Step::read_more);
    EXPECT_EQ(reader.peer_stopped(), RequestReader::Step::complete);
    HttpRequest const request = reader.take_request();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "abcd");
}

// The headers are whole lines, each with its own "\r\n"; the test adds the empty line and the
// body. The step is what one single feed must answer.
struct FramingCase {
    std::string name;
    std::string headers;
    RequestReader::Step step;
};

class AmbiguousLength : public ::testing::TestWithParam<FramingCase> {};

// RFC 9112, section 6.3: a body whose end the headers do not fix once is refused, not guessed.
TEST_P(AmbiguousLength, IsRefusedRatherThanGuessed) {
    RequestReader reader;
    // The body is "abc" in every case, so a declared length of 3 completes at once. A reader that
    // picked 30 from the two lengths would answer read_more, which the table tells apart from
    // refuse.
    EXPECT_EQ(reader.feed("POST /api/wifi/mutate HTTP/1.1\r\n" + GetParam().headers + "\r\nabc"),
              GetParam().step);
}

// Two lengths are compared by value, not by text, so "3" and "+3" agree and the request completes.
// A transfer encoding is refused with or without a length beside it. In the white space and
// folding cases a usable length of 3 does not save the request.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmbiguousLength,
    ::testing::Values(
        FramingCase{"TwoDifferentLengths", "Content-Length: 3\r\nContent-Length: 30\r\n",
                    RequestReader::Step::refuse},
        FramingCase{"TwoEqualLengths", "Content-Length: 3\r\ncontent-length: +3\r\n",
                    RequestReader::Step::complete},
        FramingCase{"TransferEncoding", "Transfer-Encoding: chunked\r\n",
                    RequestReader::Step::refuse},
        FramingCase{"TransferEncodingAndLength",
                    "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n",
                    RequestReader::Step::refuse},
        FramingCase{"OneLength", "Content-Length: 3\r\n", RequestReader::Step::complete},
        // RFC 9112, section 5.1: no white space between a field name and its colon.
        FramingCase{"SpaceBeforeTheColon", "Content-Length: 3\r\nTransfer-Encoding : chunked\r\n",
                    RequestReader::Step::refuse},
        FramingCase{"TabBeforeTheColon", "Content-Length\t: 3\r\n", RequestReader::Step::refuse},
        // Section 5.2: a folded line (obs-fold) is refused, not joined or ignored.
        FramingCase{"FoldedLine", "Content-Length: 3\r\nX-Note: a\r\n b\r\n",
                    RequestReader::Step::refuse},
        FramingCase{"FoldedWithATab", "Content-Length: 3\r\nX-Note: a\r\n\tb\r\n",
                    RequestReader::Step::refuse}),
    [](auto const& info) { return info.param.name; });

// The three bytes past the declared length must not reach the body, since on a kept connection
// they would be the start of the next request.
TEST(RequestReader, CutsTheBodyToTheDeclaredLength) {
    auto request = read_request("POST /x HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcdef");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->body, "abc");
}

// The first piece ends inside "\r\n\r\n". The reader has to look for the end across what it
// already holds, because the second piece alone is just "\n". With no declared length the request
// is complete as soon as the head is.
TEST(RequestReader, FindsTheEmptyLineAcrossChunkBoundaries) {
    RequestReader reader;
    EXPECT_EQ(reader.feed("GET / HTTP/1.1\r\n\r"), RequestReader::Step::read_more);
    EXPECT_EQ(reader.feed("\n"), RequestReader::Step::complete);
}

// Each filler line adds 10 + 1000 + 2 = 1012 bytes and never an empty line. The loop ends only
// because the reader caps the size of a head; without a cap it would run on and the buffer would
// keep growing. The exact cap is not checked here.
TEST(RequestReader, AbandonsAHeadThatNeverEnds) {
    RequestReader reader;
    std::string const line = "X-Filler: " + std::string(1000, 'a') + "\r\n";
    RequestReader::Step step = reader.feed("GET / HTTP/1.1\r\n");
    while (step == RequestReader::Step::read_more)
        step = reader.feed(line);
    EXPECT_EQ(step, RequestReader::Step::abandon);
    // read_request has the whole input at hand, so a head without its empty line can gain nothing
    // more and gives no request.
    EXPECT_FALSE(read_request("GET / HTTP/1.1\r\nHost: x\r\n"));
}

// The path is given as the router sees it, already decoded and without its query.
struct RouteCase {
    std::string method;
    std::string path;
    Route route;
};

class RouteTable : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTable, MatchesEachPathOnlyWithItsMethod) {
    EXPECT_EQ(resolve_route(GetParam().method, GetParam().path), GetParam().route);
}

// An unknown path depends on the method: GET and HEAD fall through to page_file, POST gives
// method_not_allowed. Methods are case-sensitive, so "get" is not GET, and paths must match
// exactly, so "/api/wifi/snapshot/" with its last slash is a page path. HEAD on an API path is a
// page request too.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteTable,
    ::testing::Values(RouteCase{"OPTIONS", "/api/wifi/mutate", Route::options},
                      RouteCase{"GET", "/api/wifi/info", Route::info},
                      RouteCase{"POST", "/api/wifi/info", Route::method_not_allowed},
                      RouteCase{"POST", "/api/wifi/salt", Route::method_not_allowed},
                      RouteCase{"POST", "/api/wifi/snapshot", Route::method_not_allowed},
                      RouteCase{"POST", "/inconnu", Route::method_not_allowed},
                      RouteCase{"GET", "/api/wifi/login", Route::page_file},
                      RouteCase{"HEAD", "/api/wifi/info", Route::page_file},
                      RouteCase{"get", "/api/wifi/info", Route::method_not_allowed},
                      RouteCase{"DELETE", "/", Route::method_not_allowed},
                      RouteCase{"POST", "/api/wifi/mutate", Route::mutate},
                      RouteCase{"POST", "/api/wifi/rejoindre", Route::join},
                      RouteCase{"GET", "/api/wifi/snapshot/", Route::page_file}));

// The comparison covers the whole text, so the order of the headers counts as well. The body comes
// out with its keys sorted, "b" before "ok", and is 18 bytes long, which is the Content-Length
// expected.
TEST(Response, HasExactlyTheFixedHeaders) {
    HttpResponse const response = json_response(409, Json{{"ok", false}, {"b", 1}});
    EXPECT_EQ(serialize_response(response, BodyPolicy::include),
              "HTTP/1.1 409 Conflict\r\nContent-Type: application/json; charset=utf-8\r\n"
              "Content-Length: 18\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n"
              "{\"b\":1,\"ok\":false}");
    // Leaving out the body keeps its length in the head: Content-Length stays 1 although nothing
    // follows. An answer to HEAD relies on this.
    EXPECT_EQ(serialize_response(text_response(418, plain_type, "x"), BodyPolicy::omit),
              "HTTP/1.1 418 \r\nContent-Type: text/plain\r\n"
              "Content-Length: 1\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
}

TEST(Response, StatusLineCarriesTheStandardReasonPhraseOrNone) {
    struct Case {
        int status;
        std::string_view line;
    };
    // Each line includes its "\r\n", so a phrase with extra words after the expected one would not
    // pass.
    Case const cases[] = {
        {200, "HTTP/1.1 200 OK\r\n"},
        {204, "HTTP/1.1 204 No Content\r\n"},
        {400, "HTTP/1.1 400 Bad Request\r\n"},
        {401, "HTTP/1.1 401 Unauthorized\r\n"},
        {403, "HTTP/1.1 403 Forbidden\r\n"},
        {404, "HTTP/1.1 404 Not Found\r\n"},
        {405, "HTTP/1.1 405 Method Not Allowed\r\n"},
        {304, "HTTP/1.1 304 Not Modified\r\n"},
        {409, "HTTP/1.1 409 Conflict\r\n"},
        {413, "HTTP/1.1 413 Content Too Large\r\n"},
        {429, "HTTP/1.1 429 Too Many Requests\r\n"},
        {500, "HTTP/1.1 500 Internal Server Error\r\n"},
        {503, "HTTP/1.1 503 Service Unavailable\r\n"},
        // Statuses the server never sends keep the space before an empty phrase (RFC 9112).
        {418, "HTTP/1.1 418 \r\n"},
        {502, "HTTP/1.1 502 \r\n"},
    };
    // Only the start of the head is compared; the status is printed on failure because one loop
    // runs through the whole table.
    for (auto const& [status, line] : cases)
        EXPECT_TRUE(response_head(text_response(status, plain_type, "")).starts_with(line))
            << status;
}

// The text lacks the empty line, which the test adds; close is the value expected in
// close_requested.
struct PersistenceCase {
    std::string name;
    std::string request_line_and_headers;
    bool close;
};

class ConnectionHeader : public ::testing::TestWithParam<PersistenceCase> {};

// RFC 9112, section 9.3: HTTP/1.1 persists unless "close" is asked; HTTP/1.0 closes unless
// "keep-alive" is asked.
TEST_P(ConnectionHeader, DecidesWhetherTheConnectionCloses) {
    auto request = read_request(GetParam().request_line_and_headers + "\r\n");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->close_requested, GetParam().close);
}

// Connection is read as a comma-separated list without regard to case, so "TE, Close" closes. In
// the last case 4194305 is one byte over the limit of 4194304: the body would be cut, the start of
// a following request could not be found, and so the connection must close. That case also shows
// read_request returning a request although none of the declared body is present.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionHeader,
    ::testing::Values(
        PersistenceCase{"Http11", "GET / HTTP/1.1\r\n", false},
        PersistenceCase{"Http11Close", "GET / HTTP/1.1\r\nConnection: close\r\n", true},
        PersistenceCase{"Http11CloseInAList", "GET / HTTP/1.1\r\nConnection: TE, Close\r\n", true},
        PersistenceCase{"Http10", "GET / HTTP/1.0\r\n", true},
        PersistenceCase{"Http10KeepAlive", "GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n", false},
        PersistenceCase{"BodyBeyondTheLimit", "POST / HTTP/1.1\r\nContent-Length: 4194305\r\n",
                        true}),
    [](auto const& info) { return info.param.name; });

// Two body bytes are declared, so the reader stops after "ok" and keeps the rest untouched, even
// though it is an unfinished head. The server needs those bytes to begin the next request on the
// same connection.
TEST(RequestReader, KeepsTheBytesOfTheNextRequest) {
    RequestReader reader;
    ASSERT_EQ(reader.feed("POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\nokGET /b HTTP/1.1\r\n"),
              RequestReader::Step::complete);
    EXPECT_EQ(reader.take_request().body, "ok");
    EXPECT_EQ(reader.take_leftover(), "GET /b HTTP/1.1\r\n");
}

struct EncodingCase {
    std::string value;
    bool gzip;
};

// Gzip is matched as a whole name without regard to case, so "x-gzip" does not count. A weight of
// zero turns it off however many decimals it has, as in "q=0.000", and the weight of another
// coding such as "br;q=1" has no effect on it.
TEST(RequestHead, AcceptEncodingAllowsGzipUnlessWeightedZero) {
    EncodingCase const cases[] = {
        {"gzip, deflate", true}, {"deflate, br", false},   {"GZIP", true},
        {"gzip;q=0", false},     {"gzip; q=0.000", false}, {"br;q=1, gzip;q=0.5", true},
        {"x-gzip", false},
    };
    for (auto const& [value, gzip] : cases) {
        auto request = read_request("GET / HTTP/1.1\r\nAccept-Encoding: " + value + "\r\n\r\n");
        ASSERT_TRUE(request);
        EXPECT_EQ(request->accepts_gzip, gzip) << value;
    }
}

} // namespace
} // namespace dorven::lan
