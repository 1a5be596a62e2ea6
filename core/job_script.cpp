#include "job_script.h"

#include <vector>

#include "batch_text.h"
#include "device_token.h"
#include "workspace_files.h"

namespace {

struct Substitution {
  std::string placeholder;
  std::string value;
};

// Fills every placeholder in one pass over the template, so that a value is
// never scanned again: a temp directory that happens to contain "data.fba"
// stays as the system gave it. Each value is written so that the command
// processor reads it back unchanged where it lands (inside or outside double
// quotes on its line).
std::string FillTemplate(const std::string& scriptTemplate,
                         const std::vector<Substitution>& substitutions) {
  std::string out;
  out.reserve(scriptTemplate.size() + 256);
  bool insideQuotes = false;
  std::size_t i = 0;
  while (i < scriptTemplate.size()) {
    const Substitution* match = nullptr;
    for (const Substitution& s : substitutions)
      if (scriptTemplate.compare(i, s.placeholder.size(), s.placeholder) == 0) match = &s;
    if (match) {
      out += EscapeForBatch(match->value, insideQuotes);
      i += match->placeholder.size();
      continue;
    }
    const char c = scriptTemplate[i++];
    if (c == '"') insideQuotes = !insideQuotes;
    if (c == '\n') insideQuotes = false;
    out += c;
  }
  return out;
}

}  // namespace

std::optional<std::string> ComposeMakeScript(const std::string& makeTemplate,
                                             const std::string& deviceToken,
                                             const std::string& tempDir) {
  if (!IsDeviceToken(deviceToken)) return std::nullopt;
  return FillTemplate(makeTemplate, {{"(hdx)", deviceToken},
                                     {"pathload", tempDir},
                                     {"data.fba", tempDir + kArchiveFileName}});
}

std::optional<std::string> ComposeRestoreScript(const std::string& restoreTemplate,
                                                const std::string& deviceToken,
                                                const std::string& tempDir) {
  if (!IsDeviceToken(deviceToken)) return std::nullopt;
  return FillTemplate(restoreTemplate, {{"(hdx)", deviceToken}, {"pathload", tempDir}});
}
