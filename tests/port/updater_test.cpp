// The updater's reading of versions and release answers, its refusals of outside text, and
// the SHA-256 it checks downloads with. The logic is the same on every host.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "port/platform_update.h"
#include "port/sha256.h"
#include "port/updater.h"
#include "tests/support/run_program.h"

namespace {

// A version text and its number, or -1 when the text is refused.
struct VersionCase {
    const char* text;
    s32 number;
};
// Each part has three decimal digits: v1.34.1 is 1 * 1000000 + 34 * 1000 + 1 = 1034001, and a
// missing patch counts as 0. A part of 1000 would run into the next one, so it is refused; the
// largest number, 999999999, still fits an s32. Fewer than two or more than three parts, an empty
// part and a suffix are refused as well.
const VersionCase kVersions[] = {
    {"v1.34.1", 1034001}, {"1.34.1", 1034001}, {"V1.35", 1035000}, {"v1.35.0", 1035000},
    {"0.0", 0},           {"999.999.999", 999999999},
    {"1000.0.0", -1},     {"1.1000", -1},      {"1", -1},          {"v", -1},
    {"1.2.3.4", -1},      {"1.2-beta", -1},    {"", -1},           {"1..2", -1},
};

TEST(UpdateVersion, ReadsMajorMinorPatchAndRefusesTheRest) {
    for (const VersionCase& c : kVersions) EXPECT_EQ(VersionNumber(c.text), c.number) << c.text;
    EXPECT_GT(VersionNumber("v1.35"), VersionNumber(kPortBuildVersion));
    // Ties the tests to the build's own version. When that changes, this line and the log lines
    // expected further down, which contain v1.34.1, have to change with it.
    EXPECT_EQ(VersionNumber("1.34.1"), VersionNumber(kPortBuildVersion));
}

const std::string kDigest64(64, 'a');
const char kPrefix[] = "https://github.com/mv8pc/mv8-pc-port/releases/download/";

// Builds a release answer around one Windows archive. The blank and line break around the colon
// after tag_name check that the reader skips white space, and the notes.txt asset in front checks
// that it does not simply take the first asset. An empty digest leaves the key out. The arguments
// go in unescaped, so a quote or backslash in them would change the JSON itself.
std::string Answer(const std::string& tag, const std::string& digest, const std::string& url) {
    std::string asset = "{\"name\": \"MV8-PC-Port-" + tag + "-windows.zip\"";
    if (!digest.empty()) asset += ", \"digest\": \"sha256:" + digest + "\"";
    asset += ", \"browser_download_url\": \"" + url + "\"}";
    return "{\"tag_name\" :\n \"" + tag + "\", \"name\": \"Release " + tag +
           "\", \"assets\": [{\"name\": \"notes.txt\", \"browser_download_url\": \"x\"}, " + asset + "]}";
}

struct AnswerCase {
    const char* what;
    std::string json;
    int allowFile;
    int found;          // a tag was read
    bool hasUrl;        // an address was accepted
    bool hasDigest;     // a digest was taken
};

TEST(UpdateAnswer, TakesOnlyCheckedAddressesAndWholeDigests) {
    // The address that the rows spoil in one place at a time, so that a refusal has a single
    // cause.
    const std::string good = std::string(kPrefix) + "v1.35.0/MV8-PC-Port-v1.35.0-windows.zip";
    const AnswerCase cases[] = {
        {"a full release", Answer("v1.35.0", kDigest64, good), 0, 1, true, true},
        {"no digest: named, not offered", Answer("v1.35.0", "", good), 0, 1, true, false},
        {"a 63-digit digest", Answer("v1.35.0", std::string(63, 'b'), good), 0, 1, true, false},
        {"a 65-digit digest", Answer("v1.35.0", std::string(65, 'b'), good), 0, 1, true, false},
        {"a digest that is not hexadecimal", Answer("v1.35.0", std::string(63, 'b') + "g", good), 0, 1, true, false},
        {"'?' in the address", Answer("v1.35.0", kDigest64, good + "?x=1"), 0, 1, false, true},
        {"'%' in the address", Answer("v1.35.0", kDigest64, std::string(kPrefix) + "v1%2e35/a-windows.zip"), 0, 1,
         false, true},
        {"'#' in the address", Answer("v1.35.0", kDigest64, good + "#top"), 0, 1, false, true},
        {"'..' in the address", Answer("v1.35.0", kDigest64, std::string(kPrefix) + "../../evil-windows.zip"), 0, 1,
         false, true},
        {"a space in the address", Answer("v1.35.0", kDigest64, good + " -o x"), 0, 1, false, true},
        {"'{' and '}' in the address", Answer("v1.35.0", kDigest64, std::string(kPrefix) + "v1.35.0/{a,b}-windows.zip"),
         0, 1, false, true},
        {"'[' and ']' in the address", Answer("v1.35.0", kDigest64, std::string(kPrefix) + "v1.35.0/a[1-9]-windows.zip"),
         0, 1, false, true},
        {"another site", Answer("v1.35.0", kDigest64, "https://example.org/releases/download/a-windows.zip"), 0, 1,
         false, true},
        {"file:// only for test answers", Answer("v1.35.0", kDigest64, "file:///C:/u/update.zip"), 0, 1, false, true},
        {"file:// in a test answer", Answer("v1.35.0", kDigest64, "file:///C:/u/update.zip"), 1, 1, true, true},
        {"a backslash in a value", "{\"tag_name\": \"v1\\\\.35\"}", 0, 0, false, false},
        {"no tag", "{\"name\": \"x-windows.zip\"}", 0, 0, false, false},
        {"a tag too long", "{\"tag_name\": \"" + std::string(32, '1') + "\"}", 0, 0, false, false},
        {"no windows archive", "{\"tag_name\": \"v1.35\", \"assets\": [{\"name\": \"a-linux.tar.gz\"}]}", 0, 1, false,
         false},
    };
    // Address and digest are judged apart: a bad address leaves the digest taken, and a bad digest
    // leaves the address accepted. Both strings are read even when no tag was found, so the parser
    // has to leave them empty then, not untouched.
    for (const AnswerCase& c : cases) {
        UpdateRelease r;
        EXPECT_EQ(PortUpdate_ParseAnswer(c.json.c_str(), c.allowFile, &r), c.found) << c.what;
        EXPECT_EQ(r.zipUrl[0] != 0, c.hasUrl) << c.what;
        EXPECT_EQ(r.digest[0] != 0, c.hasDigest) << c.what;
        if (c.found) {
            // The expected tag comes from the JSON text itself: the "no windows archive" row is
            // the one found case without v1.35.0 in it, and its tag is v1.35.
            EXPECT_STREQ(r.tag, c.json.find("v1.35.0") != std::string::npos ? "v1.35.0" : "v1.35") << c.what;
        }
    }
}

TEST(UpdateAnswer, ADigestOfAnotherAssetIsNotTaken) {
    // The Windows asset has no digest and the asset after it has one, so a search that runs on
    // past the end of the object would pick up the wrong one.
    const std::string json = std::string("{\"tag_name\": \"v1.35.0\", \"assets\": [") +
                             "{\"name\": \"MV8-PC-Port-v1.35.0-windows.zip\", \"browser_download_url\": \"" + kPrefix +
                             "v1.35.0/a-windows.zip\"}, {\"name\": \"other\", \"digest\": \"sha256:" + kDigest64 +
                             "\"}]}";
    UpdateRelease r;
    ASSERT_EQ(PortUpdate_ParseAnswer(json.c_str(), 0, &r), 1);
    EXPECT_NE(r.zipUrl[0], 0);
    EXPECT_EQ(r.digest[0], 0);
}

// Each asset's address and digest are its own, whatever the order of its keys; keys of the
// objects inside an asset are not the asset's.
TEST(UpdateAnswer, EachAssetIsReadOnItsOwn) {
    const std::string windows = std::string(kPrefix) + "v1.35.0/MV8-PC-Port-v1.35.0-windows.zip";
    const std::string linux = std::string(kPrefix) + "v1.35.0/MV8-PC-Port-v1.35.0-linux.tar.gz";
    // The body holds an escaped "assets" and an open brace inside a string, which a plain text
    // search or brace count would trip over. The Windows asset gives its name last, after a nested
    // object with a name and digest of its own. Each digest repeats one letter, so a wrong result
    // shows its source: c is the Linux asset, d the nested object, e the notes and a the right
    // one.
    const std::string json = std::string("{\"tag_name\": \"v1.35.0\", \"body\": \"see \\\"assets\\\" {\", \"assets\": [") +
                             "{\"browser_download_url\": \"" + linux + "\", \"digest\": \"sha256:" + std::string(64, 'c') +
                             "\", \"name\": \"MV8-PC-Port-v1.35.0-linux.tar.gz\"}, " +
                             "{\"browser_download_url\": \"" + windows + "\", \"digest\": \"sha256:" + kDigest64 +
                             "\", \"uploader\": {\"name\": \"x\", \"digest\": \"sha256:" + std::string(64, 'd') +
                             "\"}, \"name\": \"MV8-PC-Port-v1.35.0-windows.zip\"}, " +
                             "{\"name\": \"notes.txt\", \"browser_download_url\": \"" + std::string(kPrefix) +
                             "v1.35.0/notes.txt\", \"digest\": \"sha256:" + std::string(64, 'e') + "\"}]}";
    UpdateRelease r;
    ASSERT_EQ(PortUpdate_ParseAnswer(json.c_str(), 0, &r), 1);
    EXPECT_STREQ(r.tag, "v1.35.0");
    EXPECT_EQ(std::string(r.zipUrl), windows);
    EXPECT_EQ(std::string(r.digest), kDigest64);
}

TEST(UpdateAnswer, ATagThatCannotNameAFolderIsNeverOffered) {
    const std::string good = std::string(kPrefix) + "v1.35.0/MV8-PC-Port-v1.35.0-windows.zip";
    UpdateRelease r;
    // The answer still counts as read and the tag is kept as text, but the address is dropped
    // although it would pass by itself. Without an address there is nothing to offer.
    ASSERT_EQ(PortUpdate_ParseAnswer(Answer("v1.35/../x", kDigest64, good).c_str(), 0, &r), 1);
    EXPECT_STREQ(r.tag, "v1.35/../x");
    EXPECT_EQ(r.zipUrl[0], 0);
}

TEST(UpdateTag, OnlyPlainTagsBecomeFolderNames) {
    EXPECT_TRUE(PortUpdate_TagAcceptable("v1.35.0"));
    EXPECT_TRUE(PortUpdate_TagAcceptable("v1.35.0-rc1"));
    // Each text has something that a folder name or a quoted command line cannot carry: nothing at
    // all, a step to the parent folder, either slash, a quote, a space or a percent sign.
    for (const char* bad : {"", "..", "v1/../x", "v1\\x", "v1\" & calc", "v1 x", "v1%x"})
        EXPECT_FALSE(PortUpdate_TagAcceptable(bad)) << bad;
}

TEST(UpdateHelpers, CommandLinesRefuseQuotesAndOtherSchemes) {
    char cmd[1400];
    EXPECT_TRUE(Platform_HttpsGetCommand("C:\\W\\curl.exe", "https://a/b", "agent", cmd, sizeof cmd));
    // The whole line is compared, so a changed flag or order shows up here. -f makes curl fail on
    // an HTTP error status instead of passing on the error page, and --globoff stops it from
    // expanding braces and brackets in the address.
    EXPECT_STREQ(cmd, "\"C:\\W\\curl.exe\" -fsSL --globoff --max-time 8 -A \"agent\" -H \"Accept: application/vnd.github+json\" "
                      "\"https://a/b\"");
    // A quote inside an argument would end its quoting early and turn the rest into further
    // arguments, so the address and the agent are both refused for it.
    EXPECT_FALSE(Platform_HttpsGetCommand("curl", "https://a/\"b", "agent", cmd, sizeof cmd));
    EXPECT_FALSE(Platform_HttpsGetCommand("curl", "https://a/b", "ag\"ent", cmd, sizeof cmd));
    EXPECT_FALSE(Platform_HttpsGetCommand("curl", "file:///C:/x", "agent", cmd, sizeof cmd));
    // The address has 608 characters and would fit in cmd with the rest of the line, so it has to
    // be refused for its own length.
    EXPECT_FALSE(Platform_HttpsGetCommand("curl", ("https://" + std::string(600, 'a')).c_str(), "agent", cmd, sizeof cmd));

    EXPECT_TRUE(Platform_HttpsDownloadCommand("curl", "file:///C:/x.zip", "C:\\t\\update.zip", cmd, sizeof cmd));
    EXPECT_STREQ(cmd, "\"curl\" -fsSL --globoff --max-time 600 -A \"mv8pc-update\" -o \"C:\\t\\update.zip\" -w ok "
                      "\"file:///C:/x.zip\"");
    EXPECT_FALSE(Platform_HttpsDownloadCommand("curl", "ftp://x", "p", cmd, sizeof cmd));
    EXPECT_FALSE(Platform_HttpsDownloadCommand("curl", "https://x", "p\"q", cmd, sizeof cmd));
}

TEST(UpdateDigest, Sha256MatchesTheStandardVectors) {
    // 64 hexadecimal digits and the terminating zero.
    char hex[65];
    Sha256HexOf("", 0, hex);
    EXPECT_STREQ(hex, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    Sha256HexOf("abc", 3, hex);
    EXPECT_STREQ(hex, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: with the padding byte and the 8-byte length they no longer fit one 64-byte block,
    // so this input needs a second one.
    const char* two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    Sha256HexOf(two, strlen(two), hex);
    EXPECT_STREQ(hex, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // Pieces of any size give the same digest as one piece.
    std::string million(1000000, 'a');
    Sha256Ctx ctx;
    Sha256Init(&ctx);
    // 1000000 is 1001 pieces of 999 bytes and a last one of 1, which std::min cuts to size. 999 is
    // not a multiple of 64, so the pieces end inside blocks and the context has to carry the
    // remainder over.
    for (size_t at = 0; at < million.size(); at += 999) Sha256Add(&ctx, million.data() + at, std::min<size_t>(999, million.size() - at));
    Sha256Hex(&ctx, hex);
    EXPECT_STREQ(hex, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace

namespace {

// The frame update's outcomes for answers of each kind, with the game side faked.
int sOptionOn, sOnTitle, sSelect, sToasts;
// A copy of the text, so it can be compared after the frame call has returned.
std::string sLastToast;
int OptionOn() { return sOptionOn; }
int OnTitle() { return sOnTitle; }
int Select() { return sSelect; }
// Takes the place of the game's notice: it counts the calls and keeps the last text, and ignores
// the two numbers.
void Toast(const char* text, int, int) {
    sToasts++;
    sLastToast = text;
}

// An answer, the screen it meets, and what must come of it over three frames.
struct FrameCase {
    const char* what;
    const char* tag;          // MV8PC_TEST_UPDATE_TAG ("" = an empty answer)
    int onTitle;
    const char* logged;       // the line the first frames log
    const char* toast;        // the notice shown, or "" for none
};

TEST(UpdateFrame, NamesNewerReleasesOnTheTitleScreenOnly) {
    // The part of 1000 has no version number (-1), so it is below this build's 1034001 and counts
    // as nothing newer. During a game a newer release gives neither a line nor a notice.
    const FrameCase cases[] = {
        {"an empty answer", "", 1, "[update] no answer from GitHub (no network, or no curl): nothing shown\n", ""},
        {"the same release", "1.34.1", 1, "[update] latest release 1.34.1, this build v1.34.1: nothing newer\n", ""},
        {"a part of 1000", "v1000.0", 1, "[update] latest release v1000.0, this build v1.34.1: nothing newer\n", ""},
        {"a newer release", "v1.35", 1, "[update] latest release v1.35, this build v1.34.1: named on the title screen\n",
         "v1.35 is out (GitHub releases)"},
        {"a newer release during a game", "v1.35", 0, "", ""},
    };
    // The hooks are global, so they are put back at the end for the tests that follow.
    UpdateHooks saved = gUpdateHooks;
    gUpdateHooks = {OptionOn, OnTitle, Select, Toast};
    for (const FrameCase& c : cases) {
        // Clears what the row before left in the updater; without it an earlier answer could
        // decide this row's result.
        PortUpdate_ResetForTest();
        sOptionOn = 1;
        sOnTitle = c.onTitle;
        sSelect = 0;
        sToasts = 0;
        sLastToast.clear();
        // Has to be set before the updater is asked, since the variable supplies the answer.
        setenv("MV8PC_TEST_UPDATE_TAG", c.tag, 1);
        PortUpdate_AskNow();
        testing::internal::CaptureStdout();
        // Three frames, not one: the output is compared as a whole, so a line logged again on a
        // later frame fails the row.
        for (int frame = 0; frame < 3; frame++) Ostravel_UpdateFrame();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.logged) << c.what;
        EXPECT_EQ(sLastToast, c.toast) << c.what;
        EXPECT_LE(sToasts, 1) << c.what;  // a named release is shown once, for long
    }
    unsetenv("MV8PC_TEST_UPDATE_TAG");
    gUpdateHooks = saved;
    PortUpdate_ResetForTest();
}

// A tag that cannot name the archive's folder fails the install before anything is
// downloaded.
TEST(UpdateInstall, ATagThatCannotNameAFolderStopsBeforeTheDownload) {
    std::string file = MakeTempDir() + "/release.json";
    // The address is one the parser accepts, so the tag is the only reason left to refuse the
    // install.
    const std::string json = Answer("v1.35/../x", kDigest64, std::string(kPrefix) + "v1.35/a-windows.zip");
    WriteBytes(file, std::vector<unsigned char>(json.begin(), json.end()));
    UpdateHooks saved = gUpdateHooks;
    gUpdateHooks = {OptionOn, OnTitle, Select, Toast};
    PortUpdate_ResetForTest();
    // Names a file with a whole JSON answer, where the variable in the test above gives just a
    // tag.
    setenv("MV8PC_TEST_UPDATE_JSON", file.c_str(), 1);
    PortUpdate_AskNow();
    unsetenv("MV8PC_TEST_UPDATE_JSON");
    // A refused tag is still an answer; the refusal comes at the install.
    ASSERT_EQ(PortUpdate_CheckState(), (u32)UPDATE_ANSWERED);
    testing::internal::CaptureStdout();
    EXPECT_EQ(PortUpdate_InstallNow(), 0);
    // The capture spans the install call and one frame, so the line may come from either, and the
    // notice is expected by the end of that frame.
    Ostravel_UpdateFrame();
    std::string out = testing::internal::GetCapturedStdout();
    // Equality with this single line also shows that no other step was logged before the install
    // gave up.
    EXPECT_EQ(out, "[update] not installed: the release tag is not a plain name; the game is as it was\n");
    EXPECT_EQ(sLastToast, "Update failed: the release tag is not a plain name");
    gUpdateHooks = saved;
    PortUpdate_ResetForTest();
}

}  // namespace
