// The server's checks that need no network: the feedback signature and time window, identity
// tokens, form bodies.
#include "Crypto.h"
#include "FeedbackCheck.h"
#include "HttpReply.h"
#include "IdentityToken.h"

namespace flasko::server {
namespace {

constexpr const char* kSalt = "Fk7mQ2xR9vL4nT8w";
// The checks take the time as an argument, so this fixed value keeps the verdicts independent of
// the real clock.
constexpr int64_t kNow = 1800000000;

std::string Body(int64_t time, const std::string& signature) {
    return R"({"email":"a@b.cd","time":)" + std::to_string(time) + R"(,"signature":")" + signature + "\"}";
}
// The signature is the MD5 hex of the decimal time followed directly by the salt.
std::string Signed(int64_t time) {
    return Body(time, Md5Hex(std::to_string(time) + kSalt));
}

TEST(FeedbackCheck, AcceptsTheGamesTimeInEveryTimeZoneAndRefusesTheRest) {
    struct Case {
        const char* what;
        int64_t shift;  // device time - server time, as the body carries it
        bool accepted;
    };
    // Accepted shifts lie near a whole quarter hour between UTC+14 and UTC-12; the 300 passed
    // below is the tolerance in seconds. UTC+5:45 is 20700 s, or 23 quarters. A shift of 240 is
    // within 300 of zero, but 420 is too far from zero and still 480 short of the next quarter at
    // 900.
    const Case cases[] = {
        {"UTC", 0, true},
        {"UTC+8", -8 * 3600, true},
        {"UTC-5", 5 * 3600, true},
        {"UTC+5:30", -(5 * 3600 + 1800), true},
        {"UTC+5:45", -(5 * 3600 + 2700), true},
        {"UTC+14", -14 * 3600, true},
        {"UTC-12", 12 * 3600, true},
        {"a clock 4 minutes fast", 240, true},
        {"7 minutes off a quarter hour", 420, false},
        {"a day old", -24 * 3600, false},
        {"UTC+15", -15 * 3600, false},
    };
    for (const Case& c : cases) {
        const FeedbackVerdict v = CheckFeedback(Signed(kNow + c.shift), kSalt, kNow, 300);
        EXPECT_EQ(v.Accepted(), c.accepted) << c.what << ": " << v.reason;
        if (!c.accepted) {
            EXPECT_EQ(v.status, 403) << c.what;
        }
    }
}

TEST(FeedbackCheck, RefusesForgedAndMalformedBodies) {
    const std::string goodSignature = Md5Hex(std::to_string(kNow) + kSalt);
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // 400 is for a body that cannot be read as asked, 403 for a readable one whose proof fails.
    // kNow + 1 lies well inside the time window, so it is the signature that refuses it. Time as
    // text is refused although its signature is right.
    const Case cases[] = {
        {"the signature of another time", Body(kNow + 1, goodSignature), 403},
        {"another salt", Body(kNow, Md5Hex(std::to_string(kNow) + "otherSalt0000000")), 403},
        {"no signature", R"({"time":)" + std::to_string(kNow) + "}", 400},
        {"time as text", R"({"time":")" + std::to_string(kNow) + R"(","signature":")" + goodSignature + "\"}",
         400},
        {"not JSON", "time=1", 400},
        {"a JSON list", "[1,2]", 400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckFeedback(c.body, kSalt, kNow, 300).status, c.status) << c.what;
    std::string upper = goodSignature;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(CheckFeedback(Body(kNow, upper), kSalt, kNow, 300).Accepted());
}

TEST(IdentityToken, ProvesOneProviderUserIdUntilItExpires) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    const std::string token = IssueIdentityToken(key, {"facebook", "1234567890123456", kNow + 60});
    const auto identity = VerifyIdentityToken(key, token, kNow);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->provider, "facebook");
    EXPECT_EQ(identity->userId, "1234567890123456");

    // The expiry second itself no longer counts: a token issued until kNow + 60 is refused at
    // exactly that time.
    EXPECT_FALSE(VerifyIdentityToken(key, token, kNow + 60)) << "expired";
    EXPECT_FALSE(VerifyIdentityToken("another key", token, kNow));
    // The claims of another user under the first token's signature.
    const std::string other = IssueIdentityToken(key, {"facebook", "999", kNow + 60});
    // Both halves are genuine, but the signature after the dot covers the claims before it, so
    // they have to come from the same token.
    const std::string spliced = other.substr(0, other.find('.')) + token.substr(token.find('.'));
    EXPECT_FALSE(VerifyIdentityToken(key, spliced, kNow));
    for (const std::string& bad : {std::string(), std::string("abc"), std::string("."), token + "x"})
        EXPECT_FALSE(VerifyIdentityToken(key, bad, kNow)) << bad;
}

TEST(FormBody, ReadsFieldsAndRefusesWhatIsAmbiguous) {
    const auto form = ParseFormText("uid=12+34&name=a%26b&empty=&data=%7B%22a%22%3A1%7D");
    ASSERT_TRUE(form);
    EXPECT_EQ(Field(*form, "uid"), "12 34");
    // The text is split at & before %26 is decoded, so an encoded & stays in the value.
    EXPECT_EQ(Field(*form, "name"), "a&b");
    EXPECT_EQ(Field(*form, "empty"), "");
    EXPECT_EQ(Field(*form, "data"), "{\"a\":1}");
    // Field gives the same empty text for a missing name as for an empty value, so its result
    // cannot tell them apart.
    EXPECT_EQ(Field(*form, "missing"), "");
    for (const char* bad : {"a=1&a=2", "a=%zz", "a=%4", "=value"})
        EXPECT_FALSE(ParseFormText(bad)) << bad;
}

TEST(Crypto, Base64UrlAndHexRoundTrip) {
    // The last sample passes its length because the literal has a zero byte, where the string
    // would otherwise end.
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                                     std::string("\xff\x00\x10", 3)}) {
        EXPECT_EQ(Base64UrlDecode(Base64UrlEncode(bytes)), bytes);
        EXPECT_EQ(FromHex(ToHex(bytes)), bytes);
    }
    // Refused input gives empty text: + and = are outside the URL alphabet, and three hex digits
    // leave half a byte.
    EXPECT_EQ(Base64UrlDecode("a+b="), "");
    EXPECT_EQ(FromHex("abc"), "");
}

}  // namespace
}  // namespace flasko::server
