/*
 * Drives the session checks on sessions built in memory, with each instant passed in as a number,
 * so expiry never depends on the real clock. Authentication changes the session it finds, moving
 * its last activity or closing it, so the tests read both the returned variant and the vector
 * afterwards. The remaining tests cover revocation, the JSON forms of a session, token creation,
 * the digest and the delay that follows repeated failures.
 */
#include "lan/limits.hpp"
#include "lan/sessions.hpp"
#include "lan/throttle.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace dorven::lan {
namespace {

// Far enough above zero that start - 5000 does not wrap in the unsigned type.
constexpr std::uint64_t start = 1'000'000'000;
constexpr char const* token = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

SessionWifi open_session() {
    SessionWifi session;
    session.token = token;
    session.token_sha256 = sha256_hex(token);
    session.compte_id = "c1";
    session.cree_le_ms = start;
    session.derniere_activite_ms = start;
    // Counted from creation, so later activity does not push it back.
    session.expire_le_ms = start + limits::session_lifetime_ms;
    return session;
}

struct AuthCase {
    std::string name;
    std::uint64_t now;
    bool account_active;
    bool account_present;
    std::string bearer;
    std::string message; // empty: accepted
    // Expected revoquee after the call. A refusal alone does not imply it: a missing or unknown
    // token leaves the session open.
    bool closes;
};

class AuthenticateSession : public ::testing::TestWithParam<AuthCase> {};

TEST_P(AuthenticateSession, AnswersTheAccountOrARefusal) {
    AuthCase const& c = GetParam();
    std::vector<SessionWifi> sessions{open_session()};
    Json comptes = Json::array();
    // Without this entry the session is still found, but its account is not.
    if (c.account_present)
        comptes.push_back(Json{{"id", "c1"}, {"actif", c.account_active}, {"role", "operateur"}});
    auto const outcome = authenticate_session(sessions, comptes, c.bearer, c.now);
    if (c.message.empty()) {
        // Must stop the test here, because std::get on the wrong alternative throws.
        ASSERT_TRUE(std::holds_alternative<Json>(outcome));
        EXPECT_EQ(std::get<Json>(outcome)["id"], "c1");
        // The last activity takes the value of now even when that is earlier, as in
        // ActivityInTheFuture, where it moves back by 5000 ms.
        EXPECT_EQ(sessions[0].derniere_activite_ms, c.now);
    } else {
        ASSERT_TRUE(std::holds_alternative<SessionRefusal>(outcome));
        EXPECT_EQ(std::get<SessionRefusal>(outcome).status, 401);
        EXPECT_EQ(std::get<SessionRefusal>(outcome).message, c.message);
    }
    EXPECT_EQ(sessions[0].revoquee, c.closes);
}

// The idle limit is inclusive: 5 * 60 * 1000 = 300'000 ms still passes, one more closes the
// session. The name field becomes part of the test name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AuthenticateSession,
    ::testing::Values(
        AuthCase{"Accepted", start + 1, true, true, token, "", false},
        AuthCase{"IdleExactlyFiveMinutes", start + 300'000, true, true, token, "", false},
        AuthCase{"IdleFiveMinutesAndOneMs", start + 300'001, true, true, token,
                 "Session expirée après 5 minutes d'inactivité.", true},
        AuthCase{"ActivityInTheFuture", start - 5000, true, true, token, "", false},
        AuthCase{"MissingToken", start, true, true, "", "Jeton de session manquant.", false},
        AuthCase{"UnknownToken", start, true, true, std::string(64, 'f'),
                 "Session inconnue ou expirée.", false},
        AuthCase{"DigestIsNoBearer", start, true, true, sha256_hex(token),
                 "Session inconnue ou expirée.", false},
        AuthCase{"AccountMissing", start, true, false, token, "Compte collaborateur introuvable.",
                 false},
        AuthCase{"AccountInactive", start, false, true, token,
                 "Ce compte a été révoqué par le Propriétaire.", true}),
    [](auto const& info) { return info.param.name; });

TEST(AuthenticateSession, RefusesAfterTwentyFourHoursEvenWhenUsedRecently) {
    std::vector<SessionWifi> sessions{open_session()};
    // Only 1 ms idle at the call below, so the refusal can come only from the total lifetime.
    sessions[0].derniere_activite_ms = start + limits::session_lifetime_ms;
    Json const comptes = Json::array({{{"id", "c1"}, {"actif", true}}});
    auto const outcome =
        authenticate_session(sessions, comptes, token, start + limits::session_lifetime_ms + 1);
    ASSERT_TRUE(std::holds_alternative<SessionRefusal>(outcome));
    EXPECT_EQ(std::get<SessionRefusal>(outcome).message,
              "Session expirée (durée maximale de 24 heures atteinte).");
    // Back at an instant within the lifetime: the refusal now comes from the closed flag that the
    // first call left behind.
    auto const again = authenticate_session(sessions, comptes, token, start);
    EXPECT_EQ(std::get<SessionRefusal>(again).message, "Session révoquée par le Propriétaire.");
}

TEST(RevokeSessions, AcceptsTheTokenOrTheDigestShownForARestoredSession) {
    for (std::string const& designation : {std::string{token}, sha256_hex(token)}) {
        // A new vector each round, otherwise the second designation would find the session already
        // closed.
        std::vector<SessionWifi> sessions{open_session()};
        revoke_sessions(sessions, designation);
        EXPECT_TRUE(sessions[0].revoquee) << designation;
    }
    std::vector<SessionWifi> sessions{open_session()};
    revoke_sessions(sessions, "");
    revoke_sessions(sessions, "inconnu");
    EXPECT_FALSE(sessions[0].revoquee);
}

TEST(SessionForPage, ShowsTheDigestOnlyWhenTheTokenIsUnknown) {
    SessionWifi session = open_session();
    EXPECT_EQ(session_for_page(session)["token"], token);
    // Imitates a session restored from the state file, which keeps the digest but not the token.
    session.token.clear();
    EXPECT_EQ(session_for_page(session)["token"], sha256_hex(token));
    EXPECT_FALSE(session_for_file(open_session()).contains("token"));
}

TEST(Tokens, AreSixtyFourLowerCaseHexDigitsAndDistinct) {
    std::set<std::string> seen;
    std::regex const form{"^[0-9a-f]{64}$"};
    for (int i = 0; i < 200; ++i) {
        auto const made = new_random_token();
        ASSERT_TRUE(made);
        EXPECT_TRUE(std::regex_match(*made, form)) << *made;
        // The set drops duplicates, so a size of 200 means that no token came twice.
        seen.insert(*made);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(SecretEquals, ComparesLengthThenEveryByte) {
    EXPECT_TRUE(secret_equals("abc", "abc"));
    EXPECT_FALSE(secret_equals("abc", "abd"));
    // A comparison that stopped at the shorter length would accept this prefix.
    EXPECT_FALSE(secret_equals("abc", "abcd"));
    EXPECT_TRUE(secret_equals("", ""));
}

TEST(Sha256, MatchesTheKnownAnswer) {
    EXPECT_EQ(sha256_hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(FailureThrottle, BlocksAfterFiveFailuresWithADoublingDelay) {
    FailureThrottle throttle;
    std::uint64_t now = 10'000;
    // Four failures cost nothing; the fifth starts a wait of 1000 ms.
    for (int i = 0; i < 4; ++i)
        throttle.record_failure("gestion", now);
    EXPECT_EQ(throttle.wait_ms("gestion", now), 0u);
    throttle.record_failure("gestion", now);
    EXPECT_EQ(throttle.wait_ms("gestion", now), 1000u);
    now += 1000;
    EXPECT_EQ(throttle.wait_ms("gestion", now), 0u);
    // The count outlives the wait, so the sixth failure doubles the delay instead of starting
    // again.
    throttle.record_failure("gestion", now);
    EXPECT_EQ(throttle.wait_ms("gestion", now), 2000u);
    EXPECT_EQ(throttle.wait_ms("autre", now), 0u);
    throttle.record_success("gestion");
    EXPECT_EQ(throttle.wait_ms("gestion", now), 0u);
    // Plain doubling would reach 1000 * 2^55 ms here, more than 64 bits can hold, so the cap has
    // to apply before any overflow.
    for (int i = 0; i < 60; ++i)
        throttle.record_failure("x", now);
    EXPECT_EQ(throttle.wait_ms("x", now), limits::throttle_max_delay_ms);
}

} // namespace
} // namespace dorven::lan
