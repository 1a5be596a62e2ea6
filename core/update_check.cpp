#include "update_check.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// A buffer of this size, terminator included, receives the download address.
constexpr std::size_t kDownloadUrlBufferSize = 100;

bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  return text.size() >= length &&
         std::equal(prefix, prefix + length, text.begin(), [](char p, char t) {
           return p == std::tolower(static_cast<unsigned char>(t));
         });
}

// RFC 3986: unreserved and reserved characters and the percent sign.
bool IsAddressCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x80 && (std::isalnum(u) || std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr);
}

// Whether the last character of a code page 936 text is a backslash. A
// backslash byte can also be the second byte of a Chinese character, which
// is no separator: the text is read character by character from its start.
bool EndsWithBackslash(const std::string& text) {
  bool lastIsBackslash = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    lastIsBackslash = byte == '\\';
    if (byte >= 0x81 && byte <= 0xFE) ++i;  // lead byte: the next one belongs to it
  }
  return lastIsBackslash;
}

}  // namespace

UpdateDecision DecideUpdate(bool versionFileArrived, IVersionFile& versionFile) {
  UpdateDecision decision;
  if (!versionFileArrived) return decision;
  decision.page = PanelPage::Announcement;
  if (versionFile.ReadVersion(BUILTIN_VERSION) <= BUILTIN_VERSION) return decision;
  decision.offerNewVersion = true;
  const std::string url = versionFile.ReadDownloadUrl(kDownloadUrlBufferSize);
  if (IsWebAddress(url)) decision.browserUrl = url;
  return decision;
}

bool IsWebAddress(const std::string& text) {
  std::size_t hostStart = 0;
  if (StartsWithIgnoringCase(text, "http://")) hostStart = 7;
  else if (StartsWithIgnoringCase(text, "https://")) hostStart = 8;
  else return false;
  return text.size() > hostStart && text[hostStart] != '/' &&
         std::all_of(text.begin(), text.end(), IsAddressCharacter);
}

std::string VersionFileAddress(const std::string& server) { return server + "/version.ini"; }

std::string AnnouncementPageAddress(const std::string& server) { return server + "/vavozara.htm"; }

std::string FallbackPageAddress(const std::string& currentDirectory) {
  return currentDirectory + (EndsWithBackslash(currentDirectory) ? "default\\2.html" : "\\default\\2.html");
}
