// The resource catalogue as the running program finds it: every resource
// under its type and id in one language, nothing else, and the payloads as
// the build received them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "resource_lookup.h"

namespace {

struct CatalogueRow {
  LPCSTR type;
  WORD id;
  WORD language;
};

// The rows are built on the first call and kept for the run, so the tests share one list.
const std::vector<CatalogueRow>& Catalogue() {
  static const std::vector<CatalogueRow> rows = [] {
    std::vector<CatalogueRow> all = {
        {"EXE", 133, kChinesePrc},
        {"EXE", 134, kChinesePrc},
        {"GIF", 145, kChinesePrc},
        {RT_DIALOG, 100, kChinesePrc},
        {RT_DIALOG, 102, kChinesePrc},
        {RT_DIALOG, 149, kChinesePrc},
        {RT_STRING, 7, kChinesePrc},  // strings 96 to 111
        {RT_GROUP_ICON, 128, kChinesePrc},
        {kDialogInitType, 102, kChinesePrc},
        {RT_MANIFEST, 1, kEnglishUs},
        {RT_VERSION, 1, kChinesePrc},
    };
    // The ids are listed singly because they have gaps. 194 is one of them, and the absence test
    // below relies on it.
    for (WORD bitmap : {173, 192, 193, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204})
      all.push_back({RT_BITMAP, bitmap, kChinesePrc});
    for (WORD image = 1; image <= 13; ++image)  // the icon group's images
      all.push_back({RT_ICON, image, kChinesePrc});
    return all;
  }();
  return rows;
}

TEST(Catalogue, HoldsEveryRowAndNothingElse) {
  std::vector<std::string> expected;
  for (const CatalogueRow& row : Catalogue())
    expected.push_back(ResourceKey(row.type, row.id, row.language));
  // Both sides are compared as whole vectors in sorted order, so a missing key, an additional one
  // and a doubled one each fail the test.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(EveryResourceKey(), expected);
}

TEST(Catalogue, EveryRowIsFoundByTypeAndIdAloneInItsOneLanguage) {
  for (const CatalogueRow& row : Catalogue()) {
    SCOPED_TRACE(ResourceKey(row.type, row.id, row.language));
    // The whole list is compared, so a second language under the same type and id fails even when
    // the expected one is there.
    EXPECT_EQ(LanguagesOf(row.type, row.id), std::vector<WORD>{row.language});
    const StoredResource found = FindStored(row.type, row.id);
    EXPECT_TRUE(found);
    EXPECT_GT(found.size, 0u);
  }
}

TEST(Catalogue, TheTypeIsPartOfTheKeyAndNoResourceHasId194) {
  struct Absent {
    LPCSTR type;
    WORD id;
  };
  // Both ids exist, but under the other type: 145 is a GIF and 133 an EXE.
  std::vector<Absent> absent = {{"EXE", 145}, {"GIF", 133}};
  std::set<std::string> types;
  // insert().second is true only the first time a type turns up, so 194 is tried once for each
  // type and not once for each row. The set holds descriptions because a type may be a number in
  // pointer form, which cannot be compared as text.
  for (const CatalogueRow& row : Catalogue())
    if (types.insert(DescribeType(row.type)).second) absent.push_back({row.type, 194});
  for (const Absent& key : absent) {
    SCOPED_TRACE(DescribeType(key.type) + '/' + std::to_string(key.id));
    EXPECT_FALSE(FindStored(key.type, key.id));
  }
  wchar_t text[8];
  // LoadString looks in block id / 16 + 1. For 102 that is block 7, which exists but has an empty
  // entry there; for 194 it is block 13, which the catalogue does not list.
  EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 102, text, 8), 0) << "102 names no string";
  EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 194, text, 8), 0);
}

// A string block holds sixteen counted UTF-16 strings; block 7 holds the ids
// 96 to 111, of which only the About item and the three job templates are
// set.
TEST(StringBlock, HoldsOnlyTheAboutItemAndTheJobTemplates) {
  const StoredResource block = FindStored(RT_STRING, 7);
  ASSERT_TRUE(block);
  std::vector<WORD> setIds;
  std::size_t offset = 0;
  for (WORD id = 96; id < 112; ++id) {
    const WORD length = block.At<WORD>(offset);
    // A string is its length word and then that many UTF-16 units, with no terminator. Five
    // characters take 2 * (1 + 5) = 12 bytes, an unset string just the 2 of its zero length.
    offset += sizeof(WORD) * (1 + length);
    if (length) setIds.push_back(id);
  }
  EXPECT_EQ(offset, block.size) << "sixteen strings fill the block";
  EXPECT_EQ(setIds, (std::vector<WORD>{101, 103, 104, 105}));

  // With a buffer size of 0 LoadStringW stores a pointer into the resource itself and returns the
  // length. That text has no terminating zero, so the string below is built from pointer and
  // length.
  const wchar_t* about = nullptr;
  const int length =
      LoadStringW(GetModuleHandleW(nullptr), 101, reinterpret_cast<LPWSTR>(&about), 0);
  EXPECT_EQ(std::wstring(about, length), L"关于 OrnakU盘启动盘制作工具(&A)...");
}

TEST(Payloads, AreTheBuildInputsByteForByte) {
  struct Payload {
    WORD id;
    const char* input;
    std::string signature;
  };
  const Payload payloads[] = {{133, TOOL_INPUT, "MZ"}, {134, ARCHIVE_INPUT, "FBAR"}};
  for (const Payload& payload : payloads) {
    SCOPED_TRACE(payload.input);
    const StoredResource stored = FindStored("EXE", payload.id);
    ASSERT_TRUE(stored);
    const std::vector<BYTE> input = ReadWholeFile(payload.input);
    ASSERT_FALSE(input.empty());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.bytes), payload.signature.size()),
              payload.signature);
    // Asserted before the comparison, since std::equal takes its length from the input alone and
    // would read past a shorter resource.
    ASSERT_EQ(stored.size, input.size());
    EXPECT_TRUE(std::equal(input.begin(), input.end(), stored.bytes));
  }
}

}  // namespace
