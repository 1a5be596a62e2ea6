/*
 * Finds resources of the running executable and turns their types, names and languages into text
 * keys that tests can compare. The full listing nests three platform enumerations, types, then
 * names, then languages, and each callback gets the caller's vector through its LONG_PTR
 * parameter. Single lookups build their keys with the same helper, so both spellings agree.
 */
#include "resource_lookup.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "frame/resource_data.h"

namespace {

// A numbered resource carries its id in the pointer value itself, which must not be read as a
// string.
std::string DescribeName(LPCSTR name) {
  return IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
}

std::string KeyOf(LPCSTR type, LPCSTR name, WORD language) {
  return DescribeType(type) + '/' + DescribeName(name) + '/' + std::to_string(language);
}

using Languages = std::vector<WORD>;
using Keys = std::vector<std::string>;

BOOL CALLBACK AddLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR languages) {
  reinterpret_cast<Languages*>(languages)->push_back(language);
  // TRUE asks for the next item; FALSE would end the enumeration early.
  return TRUE;
}

Languages EnumerateLanguages(LPCSTR type, LPCSTR name) {
  Languages languages;
  EnumResourceLanguagesA(GetModuleHandleA(nullptr), type, name, AddLanguage,
                         reinterpret_cast<LONG_PTR>(&languages));
  return languages;
}

BOOL CALLBACK AddKeysOfName(HMODULE, LPCSTR type, LPSTR name, LONG_PTR keys) {
  for (WORD language : EnumerateLanguages(type, name))
    reinterpret_cast<Keys*>(keys)->push_back(KeyOf(type, name, language));
  return TRUE;
}

BOOL CALLBACK AddKeysOfType(HMODULE module, LPSTR type, LONG_PTR keys) {
  EnumResourceNamesA(module, type, AddKeysOfName, keys);
  return TRUE;
}

}  // namespace

std::string DescribeType(LPCSTR type) {
  return IS_INTRESOURCE(type) ? '#' + DescribeName(type) : type;
}

StoredResource FindStored(LPCSTR type, WORD id) {
  ResourceData data;
  // A resource that is not found gives null bytes, which test as false.
  if (!FindResourceData(type, id, data)) return {};
  return {static_cast<const BYTE*>(data.bytes), data.size};
}

std::vector<WORD> LanguagesOf(LPCSTR type, WORD id) {
  return EnumerateLanguages(type, MAKEINTRESOURCEA(id));
}

std::vector<std::string> EveryResourceKey() {
  Keys keys;
  EnumResourceTypesA(GetModuleHandleA(nullptr), AddKeysOfType, reinterpret_cast<LONG_PTR>(&keys));
  // Sorted as text, so "#2/10/2052" comes before "#2/9/2052".
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::string ResourceKey(LPCSTR type, WORD id, WORD language) {
  return KeyOf(type, MAKEINTRESOURCEA(id), language);
}

std::vector<BYTE> ReadWholeFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
