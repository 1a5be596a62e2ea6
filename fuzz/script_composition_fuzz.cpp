// Fuzz target for the text that reaches a job script: an arbitrary tool
// listing, an arbitrary selected entry and an arbitrary temp directory go
// through the controller as the dialog drives it, and whatever script it
// writes is read back the way the command processor reads a batch line.
// Properties:
// - the device token in the script is a drive letter with a colon or "(hd",
//   digits and ")", and nothing else;
// - read back, the script is its template with the token and the temp
//   directory put in literally: every '%' of the temp directory was
//   doubled, every & | < > ^ of it outside quotes escaped with a caret;
// - the chosen disk's record beside the tool reads back, for the same token;
// - no read past an input's end (AddressSanitizer, and the library's
//   checked string access).
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "disk_expectation.h"
#include "tests/common/fake_ports.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Code page 936: a lead byte and a trail byte make one character.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }
bool StartsCharacterPair(const std::string& text, std::size_t i) {
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
         IsTrailByte(static_cast<unsigned char>(text[i + 1]));
}

bool IsOperator(char c) { return c == '&' || c == '|' || c == '<' || c == '>' || c == '^'; }

// Reads a script back as the command processor reads its lines: "%%" is
// one '%', a caret outside quotes makes the next character plain, a double
// quote switches quoting until the line ends. A lone '%' (a variable
// reference) or a bare operator means the text was not written safely.
std::string ReadBack(const std::string& script) {
  std::string text;
  bool quoted = false;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (StartsCharacterPair(script, i)) {
      text += c;
      text += script[++i];
      continue;
    }
    if (c == '%') {
      Require(i + 1 < script.size() && script[i + 1] == '%');
      text += script[++i];
    } else if (!quoted && c == '^') {
      Require(i + 1 < script.size());
      text += script[++i];
    } else {
      Require(quoted || !IsOperator(c));
      if (c == '"') quoted = !quoted;
      if (c == '\n') quoted = false;
      text += c;
    }
  }
  return text;
}

bool IsDriveLetter(const std::string& token) {
  return token.size() == 2 && std::isalpha(static_cast<unsigned char>(token[0])) &&
         token[1] == ':';
}

bool IsToolDisk(const std::string& token) {
  if (token.size() < 5 || token.compare(0, 3, "(hd") != 0 || token.back() != ')') return false;
  for (std::size_t i = 3; i + 1 < token.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(token[i]))) return false;
  return true;
}

// The template with its placeholders replaced literally, left to right.
std::string Literal(const std::string& scriptTemplate, const std::string& token,
                    const std::string& tempDir) {
  const std::vector<std::pair<std::string, std::string>> values = {
      {"(hdx)", token}, {"pathload", tempDir}, {"data.fba", tempDir + "vesk.fba"}};
  std::string out;
  for (std::size_t i = 0; i < scriptTemplate.size();) {
    bool replaced = false;
    for (const auto& [placeholder, value] : values) {
      if (scriptTemplate.compare(i, placeholder.size(), placeholder) != 0) continue;
      out += value;
      i += placeholder.size();
      replaced = true;
      break;
    }
    if (!replaced) out += scriptTemplate[i++];
  }
  return out;
}

// The token as the script's first tool line names it.
std::string TokenOf(const std::string& text) {
  const std::string call = "fbinst.exe\" ";
  const std::size_t start = text.find(call);
  Require(start != std::string::npos);
  const std::size_t begin = start + call.size();
  return text.substr(begin, text.find(' ', begin) - begin);
}

void CheckScript(const std::string& script, const std::string& scriptTemplate,
                 const std::string& tempDir) {
  const std::string text = ReadBack(script);
  const std::string token = TokenOf(text);
  Require(IsDriveLetter(token) || IsToolDisk(token));
  Require(text == Literal(scriptTemplate, token, tempDir));
}

// The lines of a listing file, as the workspace reads them.
std::vector<std::string> LinesOf(const std::string& listing) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < listing.size()) {
    std::size_t end = listing.find('\n', begin);
    if (end == std::string::npos) end = listing.size();
    std::string line = listing.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    begin = end + 1;
  }
  return lines;
}

// A temp directory as the system gives it: a path never holds a double
// quote, a line end or a NUL, and text converted to code page 936 never
// holds a lead byte without its trail byte.
std::string PathFrom(const std::string& text) {
  std::string path;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (StartsCharacterPair(text, i)) {
      path += c;
      path += text[++i];
    } else if (IsLeadByte(static_cast<unsigned char>(c)) || c == '"' || c == '\r' || c == '\n' ||
               c == '\0') {
      path += '_';
    } else {
      path += c;
    }
  }
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool toolDisks = input.ConsumeBool();
  const bool restore = input.ConsumeBool();
  const bool zipMode = input.ConsumeBool();
  const bool entryFromListing = input.ConsumeBool();

  FakeWiredController wired;
  auto& [view, strings, workspace, workers, targetList, drives, commands, controller] = wired;
  drives.roots = {"C:\\", "H:\\"};
  drives.removable = {"H:\\"};
  workspace.tempDir = PathFrom(input.ConsumeRandomLengthString(300));
  workspace.listingLines = LinesOf(input.ConsumeRandomLengthString(2000));

  controller.PrepareWorkspace();
  controller.ListDriveLetters();
  controller.ResetBootMode();
  if (toolDisks) {
    view.SetButtonChecked(IDC_PORTABLE_DISK, true);
    controller.OnBnClickedPortableDisk();
  }
  if (zipMode) {
    view.SetButtonChecked(IDC_RADIO_ZIP, true);
    controller.OnBnClickedZipMode();
  }
  const std::string entry = input.ConsumeRemainingBytesAsString();
  if (entryFromListing && !targetList.entries.empty()) {
    auto chosen = targetList.entries.begin();
    std::advance(chosen, entry.size() % targetList.entries.size());
    targetList.selected = *chosen;
  } else {
    targetList.selected = entry;
  }
  controller.OnCbnSelchangeTarget();

  if (restore) {
    controller.OnBnClickedRestore();
  } else {
    controller.OnBnClickedStart();
    controller.OnMakeConfirmed();
  }

  const std::string scriptName = restore ? "destro.bat" : "command.bat";
  if (!workspace.Has(scriptName)) return 0;
  const std::string scriptTemplate =
      restore ? RESTORE_TEMPLATE : zipMode ? MAKE_ZIP_TEMPLATE : MAKE_HDD_TEMPLATE;
  CheckScript(workspace.Content(scriptName), scriptTemplate, workspace.tempDir);
  const auto chosen = fbinst::ParseDiskExpectation(workspace.Content("fbinst.dsk"));
  Require(chosen && workspace.Content(scriptName).find(" " + chosen->device + " ") !=
                        std::string::npos);
  return 0;
}
