/*
 * Tokens are judged by their shape alone, not by whether such a drive or disk exists.
 */
#include "device_token.h"

#include <algorithm>
#include <cctype>

bool IsDriveLetterToken(const std::string& token) {
  return token.size() == 2 && std::isalpha(static_cast<unsigned char>(token[0])) &&
         token[1] == ':';
}

bool IsToolDiskName(const std::string& token) {
  const std::string prefix = "(hd";
  if (token.size() < prefix.size() + 2 || token.compare(0, prefix.size(), prefix) != 0 ||
      token.back() != ')')
    return false;
  for (std::size_t i = prefix.size(); i + 1 < token.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(token[i]))) return false;
  return true;
}

std::optional<int> ToolDiskNumber(const std::string& token) {
  if (!IsToolDiskName(token)) return std::nullopt;
  std::string digits = token.substr(3, token.size() - 4);
  // For all zeros the search gives npos, so the minimum keeps the last one: 000 becomes 0, 007
  // becomes 7.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  // Nine digits always fit an int, so stoi cannot throw.
  if (digits.size() > 9) return std::nullopt;
  return std::stoi(digits);
}
