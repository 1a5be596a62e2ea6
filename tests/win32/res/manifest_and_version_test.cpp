// What the platform reads from the program's manifest and version block.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "resource_lookup.h"

namespace {

// A null module handle asks for the running executable, the file that holds the manifest and the
// version block. The returned length sets the size of the string, so nothing of the unfilled
// buffer gets in.
std::wstring ModulePath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, length);
}

// The activation context that the platform builds from manifest 1.
class ManifestContext {
 public:
  // The local path must live until CreateActCtxW returns, since lpSource only points into it. A
  // failed creation is kept as INVALID_HANDLE_VALUE, so a test checks Handle() before it queries.
  ManifestContext() {
    const std::wstring path = ModulePath();
    ACTCTXW description{};
    description.cbSize = sizeof description;
    // hModule and lpResourceName count only when their flags are set here; the two together select
    // manifest 1 inside the loaded module.
    description.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    description.lpSource = path.c_str();
    description.hModule = GetModuleHandleW(nullptr);
    description.lpResourceName = MAKEINTRESOURCEW(1);
    m_hContext = CreateActCtxW(&description);
  }
  ~ManifestContext() {
    // CreateActCtxW reports failure as INVALID_HANDLE_VALUE, not as null, so that is the value
    // with nothing to release.
    if (m_hContext != INVALID_HANDLE_VALUE) ReleaseActCtx(m_hContext);
  }
  // A copy would release the same handle a second time.
  ManifestContext(const ManifestContext&) = delete;
  ManifestContext& operator=(const ManifestContext&) = delete;

  HANDLE Handle() const { return m_hContext; }

  // The fixed part of the information of that class. Some classes carry
  // variable-length data behind it, so the query gets the room it asks for.
  template <class T>
  bool Query(ULONG infoClass, T& info) const {
    SIZE_T size = 0;
    // This call has no buffer and only fetches the needed size, so its result is not looked at.
    QueryActCtxW(0, m_hContext, nullptr, infoClass, nullptr, 0, &size);
    // At least the size of T, so that the copy below stays inside the buffer even if the platform
    // reports less.
    std::vector<BYTE> buffer(std::max<SIZE_T>(size, sizeof info));
    if (!QueryActCtxW(0, m_hContext, nullptr, infoClass, buffer.data(), buffer.size(), &size))
      return false;
    // Pointers inside T would still point into the buffer, which is gone on return. Only the plain
    // numbers of info may be used afterwards.
    std::memcpy(&info, buffer.data(), sizeof info);
    return true;
  }

 private:
  HANDLE m_hContext;
};

TEST(Manifest, AsksForTheInvokersRightsAndNoDependency) {
  const ManifestContext context;
  ASSERT_NE(context.Handle(), INVALID_HANDLE_VALUE) << GetLastError();

  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
  ASSERT_TRUE(context.Query(RunlevelInformationInActivationContext, level));
  EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
  EXPECT_EQ(level.UiAccess, 0u);

  ACTIVATION_CONTEXT_DETAILED_INFORMATION detail{};
  ASSERT_TRUE(context.Query(ActivationContextDetailedInformation, detail));
  // The root assembly counts as one, so a single dependency would already make this 2.
  EXPECT_EQ(detail.ulAssemblyCount, 1u) << "the program's own assembly and no dependency";
}

TEST(Manifest, DeclaresTheProcessDpiAware) {
  const ManifestContext context;
  wchar_t value[16] = L"";
  SIZE_T written = 0;
  // Settings come back as text. The 16 is the room in characters, and "true" takes 5 with its
  // terminator.
  ASSERT_TRUE(QueryActCtxSettingsW(0, context.Handle(),
                                   L"http://schemas.microsoft.com/SMI/2005/WindowsSettings",
                                   L"dpiAware", value, 16, &written));
  EXPECT_STREQ(value, L"true");
  EXPECT_TRUE(IsProcessDPIAware()) << "the platform applied it at start";
}

class VersionBlock : public testing::Test {
 protected:
  // A file without version information gives size 0 and so an empty block. A fatal failure here
  // keeps the test body from running.
  void SetUp() override {
    const std::wstring path = ModulePath();
    m_block.resize(GetFileVersionInfoSizeW(path.c_str(), nullptr));
    ASSERT_FALSE(m_block.empty());
    ASSERT_TRUE(
        GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(m_block.size()), m_block.data()));
  }

  // The value under a path of the block, or null.
  const void* Value(const wchar_t* path, UINT& length) {
    // The result points into m_block and is valid only as long as that vector is unchanged. The
    // length is in bytes for binary values but in characters for strings.
    void* value = nullptr;
    return VerQueryValueW(m_block.data(), path, &value, &length) ? value : nullptr;
  }

  std::vector<BYTE> m_block;
};

TEST_F(VersionBlock, FixedPartIsVersion2OfA32BitApplication) {
  UINT length = 0;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Value(L"\\", length));
  ASSERT_NE(fixed, nullptr);
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // The high word is the major and the low word the minor number: 0x00020000 is 2.0, and with the
  // zero LS half the version is 2.0.0.0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00020000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(VersionBlock, TranslatesToChineseInUtf16WithTheStandardKeys) {
  UINT length = 0;
  const auto* translation = static_cast<const WORD*>(Value(L"\\VarFileInfo\\Translation", length));
  ASSERT_NE(translation, nullptr);
  ASSERT_EQ(length, 2 * sizeof(WORD)) << "one language and code page pair";
  EXPECT_EQ(translation[0], 0x0804);
  EXPECT_EQ(translation[1], 1200);

  struct Entry {
    const wchar_t* key;
    const wchar_t* value;  // null: any text
  };
  const Entry entries[] = {
      {L"CompanyName", nullptr},
      {L"FileDescription", nullptr},
      {L"FileVersion", L"2.0.0.0"},
      {L"InternalName", nullptr},
      {L"LegalCopyright", nullptr},
      {L"OriginalFilename", L"OrnakUSB.exe"},
      {L"ProductName", L"OrnakU盘启动盘制作工具"},
      {L"ProductVersion", L"2.0.0.0"},
  };
  for (const Entry& entry : entries) {
    // The key is the translation pair in hexadecimal: 0x0804, then 1200 as 04b0. Changing the
    // language or code page means changing this path as well.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\080404b0\\") + entry.key;
    // The keys are plain ASCII, so narrowing them character by character loses nothing.
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    const auto* text = static_cast<const wchar_t*>(Value(path.c_str(), length));
    ASSERT_NE(text, nullptr);
    if (entry.value)
      EXPECT_STREQ(text, entry.value);
    else
      EXPECT_NE(text[0], L'\0');
  }
}

TEST_F(VersionBlock, ItsRootSpansTheWholeResource) {
  const StoredResource stored = FindStored(RT_VERSION, 1);
  ASSERT_TRUE(stored);
  // A version block starts with its own length as a WORD. Equality means that no byte of the
  // resource lies outside the root.
  EXPECT_EQ(stored.At<WORD>(0), stored.size);
}

}  // namespace
