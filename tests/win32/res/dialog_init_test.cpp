// The main dialog's dialog-init block: one saved state for the browser
// panel, which starts from an empty shell link.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "resource_lookup.h"

namespace {

// The state follows a control id and a message of 2 bytes each and a length of 4. With its 160
// bytes and the closing zero word the block is 8 + 160 + 2 = 170 bytes.
constexpr std::size_t kStateOffset = 8;
constexpr std::size_t kStateBytes = 160;
// The link runs from byte 80 to byte 160, the end of the state.
constexpr std::size_t kLinkOffset = 80;     // within the state
constexpr std::size_t kLinkBytes = 76 + 4;  // the header and the terminal block

using Microsoft::WRL::ComPtr;

// Keeps COM initialised on this thread for as long as the object lives.
struct ComApartment {
  ComApartment() { CoInitialize(nullptr); }
  ~ComApartment() { CoUninitialize(); }
};

StoredResource DialogInitOfMainDialog() { return FindStored(kDialogInitType, 102); }

TEST(DialogInit, IsOneEntryForTheBrowserPanel) {
  const StoredResource block = DialogInitOfMainDialog();
  ASSERT_TRUE(block);
  EXPECT_EQ(block.size, 170u);
  EXPECT_EQ(block.At<WORD>(0), 1000) << "control id";
  EXPECT_EQ(block.At<WORD>(2), 0x0376) << "load the control's state from a stream";
  EXPECT_EQ(block.At<DWORD>(4), kStateBytes);
  EXPECT_EQ(block.At<WORD>(kStateOffset + kStateBytes), 0) << "end of the list";
}

// Every byte of the state: the listed fields, zero elsewhere.
TEST(DialogInit, StateHoldsTheExtentAndAnEmptyShellLink) {
  std::vector<BYTE> expected(kStateBytes, 0);
  std::vector<std::string> meaning(kStateBytes, "zero");
  // Lays a field over the expected bytes and notes its name for the same range, so that a mismatch
  // in one byte can say which field it belongs to.
  auto place = [&](std::size_t offset, const void* value, std::size_t width, const char* what) {
    std::memcpy(&expected[offset], value, width);
    std::fill_n(meaning.begin() + offset, width, what);
  };
  struct Field {
    std::size_t offset;
    DWORD value;
    const char* meaning;
  };
  const Field fields[] = {
      {4, 0x4C, "second stream value"},
      {8, 19262, "extent x, 0.01 mm"},
      {12, 8096, "extent y, 0.01 mm"},
      {kLinkOffset + 0, 0x4C, "link header size"},
      {kLinkOffset + 20, 0x80, "link flags: Unicode strings"},
      {kLinkOffset + 60, 1, "show command"},
  };
  for (const Field& field : fields)
    place(field.offset, &field.value, sizeof field.value, field.meaning);
  // The class id fills bytes 4 to 19 of the link, right up to the flags at 20. It is copied as it
  // lies in memory, which is also how the link stores it.
  place(kLinkOffset + 4, &CLSID_ShellLink, sizeof CLSID_ShellLink, "link class id");

  const StoredResource block = DialogInitOfMainDialog();
  // Asserted so that the loop below stays inside the block.
  ASSERT_EQ(block.size, kStateOffset + kStateBytes + 2);
  for (std::size_t i = 0; i < kStateBytes; ++i)
    EXPECT_EQ(block.bytes[kStateOffset + i], expected[i])
        << "state byte " << i << ": " << meaning[i];
}

// The shell's own reader takes the link as a whole link without a target.
TEST(DialogInit, ShellReadsTheLinkAsOneWithoutTarget) {
  const StoredResource block = DialogInitOfMainDialog();
  ASSERT_EQ(block.size, 170u);
  // Declared before the ComPtrs and so destroyed after them: the interfaces must be released while
  // COM is still initialised.
  const ComApartment apartment;
  ComPtr<IStream> stream;
  // Attach takes over the reference that SHCreateMemStream returns; assigning the pointer would
  // add a second one and leak the stream.
  stream.Attach(SHCreateMemStream(block.bytes + kStateOffset + kLinkOffset, kLinkBytes));
  ASSERT_TRUE(stream);
  ComPtr<IPersistStream> persist;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                             IID_PPV_ARGS(persist.GetAddressOf())),
            S_OK);
  EXPECT_EQ(persist->Load(stream.Get()), S_OK);

  ULARGE_INTEGER position{};
  // A seek by zero from the current place moves nothing and reports how far Load has read.
  stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position);
  EXPECT_EQ(position.QuadPart, kLinkBytes) << "header and terminal block read, nothing else";

  ComPtr<IShellLinkW> link;
  ASSERT_EQ(persist.As(&link), S_OK);
  // Filled beforehand, so that a GetPath that writes nothing is not mistaken for an empty path.
  wchar_t path[MAX_PATH] = L"unread";
  link->GetPath(path, MAX_PATH, nullptr, 0);
  EXPECT_STREQ(path, L"");
  LPITEMIDLIST target = nullptr;
  link->GetIDList(&target);
  EXPECT_EQ(target, nullptr);
  // Does nothing for the expected null, and frees the list if there was one after all.
  CoTaskMemFree(target);
}

}  // namespace
