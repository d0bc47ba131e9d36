/*
 * Checks how collaborators get into the LAN server: looking up a salt, joining with an invitation
 * code, logging in, keeping a session and being slowed down after wrong guesses. Most tests send
 * HTTP requests to a LoopbackServer, then look at the owner's side through tirer_mutations_wifi or
 * etat_serveur_wifi to confirm what the request changed. Tests that need many devices use Peers,
 * which calls the routes directly with a chosen address. Time moves only when a test advances the
 * clock, so waits and expiries are checked to the millisecond. Each test builds its own server or
 * Peers, so sessions and failure counts do not carry over.
 */
#include "core/text.hpp"
#include "lan/lan_commands.hpp"
#include "lan/router.hpp"
#include "lan_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace dorven::lan {
namespace {

using testing::LoopbackServer;

// One request target and the exact answer expected for it. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct SaltCase {
    std::string name;
    std::string target;
    int status;
    Json answer;
};

class SaltLookup : public ::testing::TestWithParam<SaltCase> {};

// The whole JSON body is compared, so a field added to the answer fails the case just as a wrong
// value does.
TEST_P(SaltLookup, FindsTheAccountByItsTrimmedLowerCasedIdentifier) {
    LoopbackServer server;
    auto const answer = server.get(GetParam().target);
    EXPECT_EQ(answer.status, GetParam().status);
    EXPECT_EQ(answer.json(), GetParam().answer);
}

// The body shared by the refusals in this file. Callers compare it whole, which also proves that a
// refusal carries nothing besides the message.
Json refused(std::string const& message) {
    return Json{{"ok", false}, {"erreur", message}};
}

// In the first case %20 and + both decode to a blank, so the server receives " GESTION " and must
// find "gestion"; the x=1 before it shows that the identifier need not be the first parameter. An
// account without a password still gets its salt, and a missing query is answered like an unknown
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaltLookup,
    ::testing::Values(
        SaltCase{"Active", "/api/wifi/salt?x=1&identifiant=%20GESTION+", 200,
                 Json{{"ok", true},
                      {"sel_hex", "00112233445566778899aabbccddeeff"},
                      {"a_mot_de_passe", true},
                      {"premier_acces", false}}},
        SaltCase{"OwnerWithoutPassword", "/api/wifi/salt?identifiant=proprietaire", 200,
                 Json{{"ok", true},
                      {"sel_hex", "00112233445566778899aabbccddeeff"},
                      {"a_mot_de_passe", false},
                      {"premier_acces", false}}},
        SaltCase{"Revoked", "/api/wifi/salt?identifiant=ancien", 403,
                 refused("Ce compte a été révoqué par le Propriétaire.")},
        SaltCase{"Unknown", "/api/wifi/salt?identifiant=inconnu", 404,
                 refused("Identifiant collaborateur introuvable sur l'appareil maître.")},
        SaltCase{"NoQuery", "/api/wifi/salt", 404,
                 refused("Identifiant collaborateur introuvable sur l'appareil maître.")}),
    [](auto const& info) { return info.param.name; });

// One code sent to the join route, with the answer it gets and the trace it leaves. A refusal can
// leave a trace too, so message and status_after are set independently.
struct JoinCase {
    std::string name;
    std::string code;
    int status;
    std::string message; // empty: accepted
    // The invitation's status in the owner's next pull; empty when the pull must carry no
    // invitations at all.
    std::string status_after;
};

class Joining : public ::testing::TestWithParam<JoinCase> {};

// Checks the answer first, then pulls as the owner's page would, because a join must also report
// the invitation's new status to the owner.
TEST_P(Joining, ChecksTheInvitationThenItsAccount) {
    LoopbackServer server;
    auto const answer = server.post("/api/wifi/rejoindre", Json{{"code", GetParam().code}});
    EXPECT_EQ(answer.status, GetParam().status) << answer.body;
    if (GetParam().message.empty()) {
        // Both accepted codes belong to the same account, so one expected body serves them.
        EXPECT_EQ(answer.json(), (Json{{"ok", true},
                                       {"identifiant", "Operateur"},
                                       {"nom_complet", "Nom complet"},
                                       {"role", "operateur"},
                                       {"premier_acces", false},
                                       {"a_mot_de_passe", true},
                                       {"sel_hex", "00112233445566778899aabbccddeeff"}}));
    } else {
        EXPECT_EQ(answer.json(), refused(GetParam().message));
    }
    Json const pulled = Json::parse(tirer_mutations_wifi(server.runtime()).value());
    if (GetParam().status_after.empty()) {
        // With nothing changed the field is null, not an empty array.
        EXPECT_TRUE(pulled["invitations_maj"].is_null());
        return;
    }
    // The server stores the code without blanks, so " 123456 " has to be looked up as "123456".
    std::string const trimmed{trim(GetParam().code)};
    Json const& invitations = pulled["invitations_maj"];
    ASSERT_TRUE(invitations.is_array()) << pulled;
    auto const invitation =
        std::find_if(invitations.begin(), invitations.end(),
                     [&](Json const& candidate) { return candidate["code"] == trimmed; });
    // Must stop the test here: the next line dereferences the iterator, which is not valid at the
    // end of the array.
    ASSERT_NE(invitation, invitations.end()) << trimmed;
    EXPECT_EQ((*invitation)["statut"], GetParam().status_after);
}

// An expired code is refused and still changes state: 444444 gets a 400 and its invitation is
// pulled as "expiree". When the account is gone or revoked, the invitation is left as it was, so a
// failed join does not reserve it. A code already reserved can be used to join again.
INSTANTIATE_TEST_SUITE_P(
    Cases, Joining,
    ::testing::Values(
        JoinCase{"ActiveWithBlanks", " 123456 ", 200, "", "reservee"},
        JoinCase{"ReservedWithoutExpiry", "555555", 200, "", "reservee"},
        JoinCase{"Consumed", "222222", 400, "Cette invitation a déjà été utilisée.", ""},
        JoinCase{"Cancelled", "333333", 400, "Cette invitation a été annulée.", ""},
        JoinCase{"Expired", "444444", 400,
                 "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au "
                 "propriétaire.",
                 "expiree"},
        JoinCase{"UnknownCode", "999999", 404,
                 "Code d'invitation introuvable sur l'appareil maître.", ""},
        JoinCase{"AccountGone", "666666", 404, "Compte collaborateur associé introuvable.", ""},
        JoinCase{"AccountRevoked", "777777", 403, "Ce compte collaborateur a été révoqué.", ""}),
    [](auto const& info) { return info.param.name; });

// One login body that must be refused, with the status and message that tell the collaborator
// which part was wrong.
struct LoginCase {
    std::string name;
    Json body;
    int status;
    std::string message;
};

class LoginRefusal : public ::testing::TestWithParam<LoginCase> {};

TEST_P(LoginRefusal, NamesWhatIsWrong) {
    LoopbackServer server;
    auto const answer = server.post("/api/wifi/login", GetParam().body);
    EXPECT_EQ(answer.status, GetParam().status);
    EXPECT_EQ(answer.json(), refused(GetParam().message));
}

// Returns a changed copy of a login body, leaving the caller's own untouched. A null value removes
// the field, so this helper cannot produce a field that is present but null.
Json with(Json body, std::string const& name, Json value) {
    if (value.is_null())
        body.erase(name);
    else
        body[name] = std::move(value);
    return body;
}

// Malformed input falls into the ordinary refusals: an empty body counts as an unknown identifier,
// and a PIN sent as the number 1111 as a wrong PIN. The first-access case has secrets that are
// accepted, and gets a 400 because the new ones are missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginRefusal,
    ::testing::Values(
        LoginCase{"UnknownIdentifier", testing::login_body("personne"), 401,
                  "Identifiant introuvable sur l'appareil maître."},
        LoginCase{"EmptyBody", Json::object(), 401,
                  "Identifiant introuvable sur l'appareil maître."},
        LoginCase{"Revoked", testing::login_body("ancien"), 403,
                  "Ce compte collaborateur a été révoqué par le Propriétaire."},
        LoginCase{"WrongPin", with(testing::login_body("gestion"), "pin_hash_hex", "12"), 401,
                  "Code PIN incorrect."},
        LoginCase{"PinNotAText", with(testing::login_body("gestion"), "pin_hash_hex", 1111), 401,
                  "Code PIN incorrect."},
        LoginCase{"MissingPassword",
                  with(testing::login_body("gestion"), "mot_de_passe_hash_hex", nullptr), 401,
                  "Mot de passe incorrect."},
        LoginCase{"FirstAccessWithoutNewSecrets", testing::login_body("nouveau"), 400,
                  "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ "
                  "caractères) et votre nouveau PIN à 6 chiffres."}),
    [](auto const& info) { return info.param.name; });

TEST(Login, OpensASessionAndAnswersTheStrippedAccount) {
    LoopbackServer server;
    // Blanks and capitals around the identifier must not matter at login either.
    Json body = testing::login_body("  PROPRIETAIRE ");
    // This account has no password, so the login must succeed without a password hash.
    body.erase("mot_de_passe_hash_hex");
    // Longer than the server keeps: the session below holds only the first 80 of these 100
    // characters.
    body["device_label"] = std::string(100, 'x');
    auto const answer = server.post("/api/wifi/login", body);
    ASSERT_EQ(answer.status, 200) << answer.body;
    Json const json = answer.json();
    EXPECT_EQ(json["token"].get<std::string>().size(), 64u);
    EXPECT_EQ(json["compte"]["role"], "proprietaire");
    // The PIN hash and the salt must not travel back to the collaborator's device.
    EXPECT_FALSE(json["compte"].contains("pin_hash_hex"));
    EXPECT_FALSE(json["compte"].contains("sel_hex"));
    EXPECT_EQ(json["compte"]["telephone_whatsapp"], "+33600000000");
    EXPECT_EQ(json["structure"], (Json{{"nomOrganisme", "Lycée Test"}}));
    EXPECT_EQ(json["revision"], 2);

    Json const status = Json::parse(etat_serveur_wifi(server.runtime()));
    ASSERT_EQ(status["sessions"].size(), 1u);
    Json const& session = status["sessions"][0];
    EXPECT_EQ(session["token"], json["token"]);
    EXPECT_EQ(session["device_label"], std::string(80, 'x'));
    EXPECT_EQ(session["compte_id"], "c-prop");
    // 86,400,000 ms is 24 hours, counted from the login because the clock has not moved since.
    EXPECT_EQ(session["expire_le_ms"], server.clock().now() + 86'400'000);

    // A label that is not text does not refuse the login; a default label replaces it. The same
    // account now holds two sessions, the newer one listed second.
    EXPECT_EQ(server.post("/api/wifi/login", with(body, "device_label", 12)).status, 200);
    Json const later = Json::parse(etat_serveur_wifi(server.runtime()));
    EXPECT_EQ(later["sessions"][1]["device_label"], "Appareil collaborateur");
}

TEST(Login, FirstAccessReplacesTheSecretsAndReportsTheAccount) {
    LoopbackServer server;
    // The current secrets still have to be right at a first access; the nouveau_ fields below
    // carry their replacements.
    Json body = testing::login_body("nouveau");
    body["nouveau_sel_hex"] = "ffeeddccbbaa99887766554433221100";
    body["nouveau_pin_hash_hex"] = std::string(64, '3');
    body["nouveau_mdp_hash_hex"] = std::string(64, '4');
    body["code_invite"] = " 123456 ";
    auto const answer = server.post("/api/wifi/login", body);
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.json()["compte"]["premier_acces"], false);
    EXPECT_FALSE(answer.json()["compte"].contains("mot_de_passe_hash_hex"));

    Json const pulled = Json::parse(tirer_mutations_wifi(server.runtime()).value());
    // The pull holds the full account list, so the index is the account's position in the sample
    // snapshot. The id check below catches a change of that order. Unlike the login answer, this
    // copy keeps the secrets, since the owner's page has to store them.
    Json const& account = pulled["comptes_maj"][5];
    EXPECT_EQ(account["id"], "c-new");
    EXPECT_EQ(account["pin_hash_hex"], std::string(64, '3'));
    EXPECT_EQ(account["sel_hex"], "ffeeddccbbaa99887766554433221100");
    EXPECT_EQ(pulled["invitations_maj"][0]["statut"], "consomme");

    // The old secrets no longer open it; the new ones do, without new values.
    EXPECT_EQ(server.post("/api/wifi/login", testing::login_body("nouveau")).status, 401);
    Json again = testing::login_body("nouveau");
    again["pin_hash_hex"] = std::string(64, '3');
    again["mot_de_passe_hash_hex"] = std::string(64, '4');
    EXPECT_EQ(server.post("/api/wifi/login", again).status, 200);
    // The invitation named at login is used up.
    EXPECT_EQ(server.post("/api/wifi/rejoindre", Json{{"code", "123456"}}).status, 400);
}

// Walks both sides of the idle limit: 300,000 ms after the last use the session still works, one
// millisecond more closes it.
TEST(Sessions, CloseAfterFiveMinutesWithoutUse) {
    LoopbackServer server;
    std::string const token = server.login("gestion");
    server.clock().advance(300'000);
    EXPECT_EQ(server.get("/api/wifi/snapshot", token).status, 200);
    // Counted from the request just above, not from the login: that use restarted the five
    // minutes, otherwise the session would have ended long before.
    server.clock().advance(300'001);
    auto const refused_answer = server.get("/api/wifi/snapshot", token);
    EXPECT_EQ(refused_answer.status, 401);
    EXPECT_EQ(refused_answer.json(), refused("Session expirée après 5 minutes d'inactivité."));
    // The first refusal reported the expiry and removed the session, so the same token is now
    // simply unknown and gets the general message. The order of these two requests matters.
    EXPECT_EQ(server.get("/api/wifi/snapshot", token).json(),
              refused("Session révoquée par le Propriétaire."));
}

// Closes three sessions in three ways and expects the same result: the token stops working at once
// and the session leaves the owner's list.
TEST(Sessions, CloseByLogoutOwnerRevocationAndDeactivatedAccount) {
    LoopbackServer server;
    std::string const by_logout = server.login("gestion");
    std::string const by_owner = server.login("operateur");
    std::string const by_snapshot = server.login("lecteur");
    EXPECT_EQ(server.post("/api/wifi/logout", Json::object(), by_logout).json(),
              (Json{{"ok", true}}));
    ASSERT_TRUE(revoquer_session_wifi(server.runtime(), by_owner).ok());
    Json snapshot = testing::sample_snapshot(server.clock().now());
    // Index 3 is the "lecteur" account. Publishing a snapshot where it is inactive must end its
    // open session, not just prevent later logins.
    snapshot["comptes"][3]["actif"] = false;
    ASSERT_TRUE(maj_snapshot_wifi(server.runtime(), compact(snapshot)).ok());
    for (std::string const& token : {by_logout, by_owner, by_snapshot})
        EXPECT_EQ(server.get("/api/wifi/snapshot", token).json(),
                  refused("Session révoquée par le Propriétaire."));
    EXPECT_EQ(Json::parse(etat_serveur_wifi(server.runtime()))["sessions"], Json::array());
    // Logging out with an unknown token succeeds, so a device that repeats its logout gets no
    // error.
    EXPECT_EQ(server.post("/api/wifi/logout", Json::object(), "inconnu").status, 200);
}

TEST(Throttling, RepeatedWrongSecretsForOneIdentifierAreSlowedDown) {
    LoopbackServer server;
    Json const wrong = with(testing::login_body("gestion"), "pin_hash_hex", "00");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(server.post("/api/wifi/login", wrong).status, 401);
    // The right secrets are refused too while the wait runs, and the capital letter shows that the
    // count belongs to the normalised identifier, so changing case does not start a new one.
    auto const blocked = server.post("/api/wifi/login", testing::login_body("Gestion"));
    EXPECT_EQ(blocked.status, 429);
    EXPECT_NE(blocked.head.find("HTTP/1.1 429 Too Many Requests\r\n"), std::string::npos);
    EXPECT_EQ(blocked.json(), refused("Trop de tentatives de connexion pour cet identifiant. "
                                      "Réessayez dans 1 seconde."));
    // Another identifier is not affected.
    EXPECT_EQ(server.post("/api/wifi/login", testing::login_body("operateur")).status, 200);

    // Waiting exactly the announced second is enough to be heard again. The wrong attempt that
    // follows is a further failure and doubles the wait to two seconds.
    server.clock().advance(1000);
    EXPECT_EQ(server.post("/api/wifi/login", wrong).status, 401);
    EXPECT_EQ(server.post("/api/wifi/login", testing::login_body("gestion")).json()["erreur"],
              "Trop de tentatives de connexion pour cet identifiant. Réessayez dans 2 secondes.");
    server.clock().advance(2000);
    EXPECT_EQ(server.post("/api/wifi/login", testing::login_body("gestion")).status, 200);
    // A success starts the count again.
    EXPECT_EQ(server.post("/api/wifi/login", wrong).status, 401);
    // Had the old failures still counted, the single wrong attempt just before would have made
    // this login wait.
    EXPECT_EQ(server.post("/api/wifi/login", testing::login_body("gestion")).status, 200);
}

TEST(Throttling, WrongInvitationCodesFromOnePeerAreSlowedDown) {
    LoopbackServer server;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(server.post("/api/wifi/rejoindre", Json{{"code", "000000"}}).status, 404);
    // 123456 is a live code, so the 429 shows that the wait is checked before the code is looked
    // up.
    auto const blocked = server.post("/api/wifi/rejoindre", Json{{"code", "123456"}});
    EXPECT_EQ(blocked.status, 429);
    EXPECT_EQ(blocked.json(), refused("Trop de codes d'invitation erronés depuis cet appareil. "
                                      "Réessayez dans 1 seconde."));
    server.clock().advance(1000);
    EXPECT_EQ(server.post("/api/wifi/rejoindre", Json{{"code", "123456"}}).status, 200);
}

// The routes called directly, so that requests can come from many peer addresses.
class Peers {
public:
    Peers() {
        apply_snapshot(m_state, testing::sample_snapshot(m_now));
        m_now += 1;
    }
    // Goes through read_body and answer_api without a socket, so the caller chooses the address.
    // The context is rebuilt on each call to carry the current m_now, while m_state persists and
    // lets failures add up between calls.
    HttpResponse post(Route route, std::string const& peer, Json const& body) {
        HttpRequest request;
        request.method = "POST";
        request.body = compact(body);
        request.peer = peer;
        ApiContext context{m_state, m_now, m_no_folder, m_tokens};
        return answer_api(route, request, read_body(route, request), context);
    }
    void advance(std::uint64_t milliseconds) { m_now += milliseconds; }

private:
    WifiState m_state;
    std::uint64_t m_now = 1'750'000'000'000;
    std::optional<std::string> m_no_folder;
    // Every login gets the same token, so tests built on Peers check answers and do not tell
    // sessions apart.
    TokenSource m_tokens = [] { return std::optional<std::string>{std::string(64, 'b')}; };
};

std::string peer(int index) {
    return "10.0." + std::to_string(index / 250) + "." + std::to_string(index % 250 + 1);
}

TEST(Throttling, WrongInvitationCodesFromAllPeersTogetherAreCapped) {
    Peers peers;
    // Thirty wrong codes a minute, each from another address, with a join on the live code
    // before each: a sweep of the codes gets no further.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(peers.post(Route::join, peer(i), Json{{"code", "123456"}}).status, 200);
        EXPECT_EQ(
            peers.post(Route::join, peer(i), Json{{"code", std::to_string(100000 + i)}}).status,
            404);
    }
    // This address has failed only once, well under the five allowed to a single peer, so only the
    // count shared by all peers can refuse it.
    auto const blocked = peers.post(Route::join, peer(0), Json{{"code", "654321"}});
    EXPECT_EQ(blocked.status, 429);
    EXPECT_EQ(Json::parse(blocked.body)["erreur"],
              "Trop de codes d'invitation erronés sur le réseau. Réessayez dans 60 secondes.");
    // A newcomer holding the right code is never turned away by the others' guessing; a newcomer
    // guessing gets one try, then waits like the others.
    EXPECT_EQ(peers.post(Route::join, peer(98), Json{{"code", "123456"}}).status, 200);
    EXPECT_EQ(peers.post(Route::join, peer(99), Json{{"code", "654321"}}).status, 404);
    EXPECT_EQ(peers.post(Route::join, peer(99), Json{{"code", "654322"}}).status, 429);
    // After the announced 60 seconds the code is looked up again, so the answer goes back to 404.
    peers.advance(60'000);
    EXPECT_EQ(peers.post(Route::join, peer(0), Json{{"code", "654321"}}).status, 404);
}

TEST(Throttling, ASuccessfulJoinDoesNotClearThePeersCount) {
    Peers peers;
    // If a success cleared the count, it would never pass one and every join would get 200.
    // Instead the fifth wrong code is still answered 404, and the right code straight after it
    // gets 429.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(peers.post(Route::join, "10.0.0.2", Json{{"code", "000000"}}).status, 404);
        EXPECT_EQ(peers.post(Route::join, "10.0.0.2", Json{{"code", "123456"}}).status,
                  i < 4 ? 200 : 429);
    }
}

// Failures are counted for an identifier together with the device they come from, so someone
// guessing on one device cannot keep the account's holder out on another.
TEST(Throttling, WrongPinsFromOneDeviceDoNotLockTheAccountOnAnother) {
    Peers peers;
    Json const wrong = with(testing::login_body("gestion"), "pin_hash_hex", "00");
    for (int i = 0; i < 6; ++i)
        (void)peers.post(Route::login, "10.0.0.66", wrong);
    EXPECT_EQ(peers.post(Route::login, "10.0.0.66", testing::login_body("gestion")).status, 429);
    EXPECT_EQ(peers.post(Route::login, "10.0.0.7", testing::login_body("gestion")).status, 200);
}

TEST(Throttling, FailuresOfOneIdentifierFromAllPeersHaveAnHourlyCeiling) {
    Peers peers;
    Json const wrong = with(testing::login_body("gestion"), "pin_hash_hex", "00");
    // Each address fails once, so no device reaches its own limit and all hundred attempts are
    // really checked. Only the hourly total for the identifier fills up.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(peers.post(Route::login, peer(i), wrong).status, 401);
    // A device that already failed for this identifier waits, even with the right PIN.
    auto const blocked = peers.post(Route::login, peer(0), testing::login_body("gestion"));
    EXPECT_EQ(blocked.status, 429);
    EXPECT_EQ(Json::parse(blocked.body)["erreur"],
              "Trop de tentatives de connexion pour cet identifiant depuis une heure, tous "
              "appareils confondus. Réessayez dans 60 minutes.");
    // The person holding the right PIN on a device of their own is never locked out by them.
    EXPECT_EQ(peers.post(Route::login, peer(500), testing::login_body("gestion")).status, 200);
    // The ceiling belongs to one identifier; another account is not held back by it.
    EXPECT_EQ(peers.post(Route::login, peer(501), testing::login_body("operateur")).status, 200);
    // 3,600,000 ms is the 60 minutes announced above, after which the device that had failed is
    // let in.
    peers.advance(3'600'000);
    EXPECT_EQ(peers.post(Route::login, peer(0), testing::login_body("gestion")).status, 200);
}

} // namespace
} // namespace dorven::lan
