// The start-up check's decision on a table of version files, the filter of
// what goes to the shell, and the panel's page addresses.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/update_check.h"

namespace {

// A version file as section/key texts, read the way the platform's profile
// reader reads them: a number from the leading digits (0 when there are
// none), a text cut to its buffer.
class FakeVersionFile : public IVersionFile {
 public:
  // For the version, nullopt (no such key) and a text without digits give different results. For
  // the address, nullopt and an empty text read the same.
  FakeVersionFile(std::optional<std::string> ver, std::optional<std::string> url)
      : m_ver(std::move(ver)), m_url(std::move(url)) {}

  int ReadVersion(int absentValue) override {
    ++versionReads;
    // strtol stops at the first character that is no digit, so "30beta" gives 30 and "new" gives
    // 0. Only a missing key yields absentValue.
    return m_ver ? static_cast<int>(std::strtol(m_ver->c_str(), nullptr, 10)) : absentValue;
  }
  std::string ReadDownloadUrl(std::size_t bufferSize) override {
    ++urlReads;
    // One character of the buffer is kept for the terminating zero, so a size of 100 leaves 99
    // characters, as the long URL row expects. bufferSize must be at least 1: with 0 the
    // subtraction would wrap round and nothing would be cut.
    return m_url ? m_url->substr(0, bufferSize - 1) : "";
  }

  // The counters let the tests prove that a value was not read at all, which the decision alone
  // cannot show.
  int versionReads = 0;
  int urlReads = 0;

 private:
  std::optional<std::string> m_ver;
  std::optional<std::string> m_url;
};

const std::string kLongUrl = "http://dl.example.com/" + std::string(128, 'a');  // 150 characters

struct VersionFileCase {
  const char* name;
  std::optional<std::string> ver;
  std::optional<std::string> url;
  // Independent of browserUrl: a newer version is still offered when its address is refused, and
  // browserUrl is then empty.
  bool offer;
  std::string browserUrl;
};

// The first rows place the boundary: 21 is not newer, 22 is. Most later rows keep version 22, so
// the offer stays true and only the address filter decides the outcome. It lets through http and
// https in either letter case, and empties an address with another scheme, no host, a blank, a
// quote or a non-ASCII character.
const VersionFileCase kCases[] = {
    {"no keys", std::nullopt, std::nullopt, false, ""},
    {"same version", "21", "http://dl.example.com/", false, ""},
    {"newer version", "22", "http://dl.example.com/new", true, "http://dl.example.com/new"},
    {"zero", "0", "http://dl.example.com/", false, ""},
    {"negative", "-22", "http://dl.example.com/", false, ""},
    {"text", "new", "http://dl.example.com/", false, ""},
    {"number before text", "30beta", "http://dl.example.com/", true, "http://dl.example.com/"},
    {"newer without URL", "22", std::nullopt, true, ""},
    {"long URL is cut", "22", kLongUrl, true, kLongUrl.substr(0, 99)},
    {"https", "22", "https://dl.example.com/a?b=1#c", true, "https://dl.example.com/a?b=1#c"},
    {"scheme in capitals", "22", "HTTP://DL.EXAMPLE.COM/", true, "HTTP://DL.EXAMPLE.COM/"},
    {"file address", "22", "file:///C:/Windows/system32/calc.exe", true, ""},
    {"script", "22", "javascript:alert(1)", true, ""},
    {"local program", "22", "C:\\Windows\\system32\\calc.exe", true, ""},
    {"empty URL", "22", "", true, ""},
    {"scheme without host", "22", "http:///etc/passwd", true, ""},
    {"scheme alone", "22", "http://", true, ""},
    {"quote that splits a command line", "22", "http://x.com/\" --new-window \"C:\\a", true, ""},
    {"blank", "22", "http://x.com/a b", true, ""},
    {"non-ASCII", "22", "http://例子.com/", true, ""},
};

}  // namespace

TEST(UpdateDecision, VersionFilesThatArrived) {
  for (const VersionFileCase& row : kCases) {
    SCOPED_TRACE(row.name);
    FakeVersionFile file(row.ver, row.url);
    const UpdateDecision decision = DecideUpdate(true, file);
    EXPECT_EQ(decision.page, PanelPage::Announcement);
    EXPECT_EQ(decision.offerNewVersion, row.offer);
    EXPECT_EQ(decision.browserUrl, row.browserUrl);
    EXPECT_EQ(file.versionReads, 1);
    // A refused address has still been read once; what matters here is the offer, not the result
    // of the filter.
    EXPECT_EQ(file.urlReads, row.offer ? 1 : 0) << "the address is read only for a newer version";
  }
}

// Version 99 would be offered if it were looked at, so a decision without an offer can only come
// from the false argument.
TEST(UpdateDecision, NoVersionFileMeansTheLocalPageAndNothingRead) {
  FakeVersionFile file("99", "http://dl.example.com/");
  const UpdateDecision decision = DecideUpdate(false, file);
  EXPECT_EQ(decision.page, PanelPage::Fallback);
  EXPECT_FALSE(decision.offerNewVersion);
  EXPECT_EQ(decision.browserUrl, "");
  EXPECT_EQ(file.versionReads + file.urlReads, 0);
}

// The server part is given without a closing slash; the slash comes with the path.
TEST(PageAddresses, ServerAddressesCarryTheirPathsExactly) {
  EXPECT_EQ(VersionFileAddress("http://127.0.0.1:8080"), "http://127.0.0.1:8080/version.ini");
  EXPECT_EQ(AnnouncementPageAddress("http://update.example.com"),
            "http://update.example.com/vavozara.htm");
}

TEST(PageAddresses, FallbackPageHasOneBackslashBeforeItsFolder) {
  // A drive root already ends in a backslash and the next folder does not, so the separator is
  // added only where it is missing.
  EXPECT_EQ(FallbackPageAddress("C:\\"), "C:\\default\\2.html");
  EXPECT_EQ(FallbackPageAddress("D:\\tools\\boot"), "D:\\tools\\boot\\default\\2.html");
  EXPECT_EQ(FallbackPageAddress("D:\\启动\\"), "D:\\启动\\default\\2.html");
  // The second byte of "乗" in code page 936 is a backslash byte, yet the
  // character is no separator.
  EXPECT_EQ(FallbackPageAddress("D:\\乗"), "D:\\乗\\default\\2.html");
}
