// The three dialog templates as stored, field by field, against the
// dialogs the program is designed with.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <vector>

#include "dialog_template_reader.h"
#include "resource_lookup.h"

namespace {

// Every control is a visible child window.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The main dialog's owner-drawn push buttons, each a tab stop.
constexpr DWORD kOwnerDrawn = kChild | BS_OWNERDRAW | WS_TABSTOP;

// These ordinals are the system's predefined window classes, which a template names by number
// instead of by text.
const NameOrOrdinal kButton = Ordinal(0x0080);
const NameOrOrdinal kStatic = Ordinal(0x0082);
const NameOrOrdinal kComboBox = Ordinal(0x0085);
// A class named by text, here a class id in braces, where the other controls use an ordinal.
const NameOrOrdinal kWebBrowser = Text(L"{8856F961-340A-11D0-A96B-00C04FD705A2}");
// Also matches a menu or class field that is a single zero word, since the reader leaves ordinal 0
// and an empty text for it.
const NameOrOrdinal kNoText = Text(L"");

// One control as designed. The table fills the members by position, so their order here must match
// the rows.
struct ExpectedControl {
  // Signed, so that the rows can write -1 for controls that need no id of their own.
  int id;
  NameOrOrdinal windowClass;
  DWORD style;
  DWORD exStyle;
  std::optional<NameOrOrdinal> title;  // none: any one line of text
  short x, y, cx, cy;
};

// One dialog as designed, filled by position too. The order is the table's own and not that of the
// stored template, where the extended style comes before the style.
struct ExpectedDialog {
  WORD id;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  const wchar_t* caption;
  const wchar_t* typeface;
  WORD pointSize;
  WORD weight;
  BYTE italic;
  BYTE charset;
  std::vector<ExpectedControl> controls;  // in template order
};

// Positions and sizes are in dialog units, not pixels. Each of the three dialog styles contains
// 0x40, DS_SETFONT, so each template stores a font and the reader fills the font fields. The order
// of the controls matters: it is the tab order, and the test pairs stored and expected controls by
// index. An ordinal as title, as with 128, names an icon resource instead of a text.
const ExpectedDialog kDialogs[] = {
    {102, 0x96880844, 0x00040000, 0, 0, 451, 355, L"", L"新宋体", 10, 400, 0, 134,
     {
         {1007, kButton, kOwnerDrawn, 0, Text(L"开始制作"), 128, 295, 74, 16},
         {1000, kWebBrowser, kChild | WS_TABSTOP, 0, kNoText, 18, 67, 416, 188},
         {1003, kButton, kOwnerDrawn, 0, Text(L"刷新"), 302, 277, 41, 13},
         {1009, kStatic, kChild | SS_ETCHEDFRAME, WS_EX_TRANSPARENT, kNoText, 138, 316, 110, 13},
         {1004, kButton, kChild | BS_AUTORADIOBUTTON, WS_EX_TRANSPARENT, Text(L"USB-HDD模式"),
          353, 272, 53, 10},
         {1005, kButton, kChild | BS_AUTORADIOBUTTON, WS_EX_TRANSPARENT, Text(L"USB-ZIP模式"),
          353, 287, 53, 10},
         {1008, kButton, kOwnerDrawn, 0, Text(L"还原U盘"), 219, 295, 53, 16},
         {1016, kComboBox, kChild | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 0, kNoText,
          138, 277, 158, 48},
         {1017, kButton, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, WS_EX_TRANSPARENT,
          Text(L" 移动硬盘"), 353, 300, 51, 10},
         {1019, kButton, kOwnerDrawn, 0, Text(L"退出"), 289, 295, 53, 16},
         {1028, kButton, kOwnerDrawn | BS_BITMAP, 0, kNoText, 433, 0, 17, 14},
         {1027, kButton, kOwnerDrawn | BS_BITMAP, 0, kNoText, 417, 0, 17, 14},
         {1031, kStatic, kChild | SS_LEFT | WS_GROUP, WS_EX_TRANSPARENT, kNoText, 272, 319, 123,
          12},
     }},
    {149, 0x80C800C0, 0, 0, 0, 195, 71, L"OrnakU盘启动盘制作工具", L"Microsoft Sans Serif", 8, 400,
     0, 0,
     {
         {1, kButton, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, Text(L"确定"), 25, 44, 50, 14},
         {2, kButton, kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, Text(L"取消"), 120, 44, 50, 14},
         {-1, kStatic, kChild | SS_LEFT | WS_GROUP, 0,
          Text(L"本操作将会破坏U盘或者移动硬盘原有数据,且不可恢复,还要继续本操作吗？"), 18, 18,
          159, 18},
     }},
    {100, 0x80C800C8, 0, 0, 0, 170, 62, L"关于OrnakU盘启动盘制作工具", L"MS Shell Dlg", 9, 0, 0,
     1,
     {
         {-1, kStatic, kChild | SS_ICON, 0, Ordinal(128), 14, 14, 20, 20},
         {-1, kStatic, kChild | SS_NOPREFIX | WS_GROUP, 0, Text(L"OrnakU盘启动盘制作工具"), 42, 14,
          114, 8},
         {-1, kStatic, kChild | SS_LEFT | WS_GROUP, 0, std::nullopt, 42, 26, 114, 8},  // notice
     }},
};

// Decodes each stored template and compares it with its row. Failed EXPECTs let the comparison go
// on, while a failed ASSERT ends the test and leaves the dialogs after it unchecked.
TEST(DialogTemplates, AreStoredAsDesigned) {
  for (const ExpectedDialog& expected : kDialogs) {
    SCOPED_TRACE("dialog " + std::to_string(expected.id));
    const StoredResource stored = FindStored(RT_DIALOG, expected.id);
    ASSERT_TRUE(stored);
    // A new object for each dialog, because the reader appends items and typeface characters to
    // what is already there.
    DialogExTemplate dialog;
    ASSERT_TRUE(ReadDialogEx(stored.bytes, stored.size, dialog));
    // The reader's length ends with the last control's creation data, so bytes left over after it
    // show up here.
    EXPECT_EQ(dialog.length, stored.size) << "the last control ends the resource";

    EXPECT_EQ(dialog.style, expected.style);
    EXPECT_EQ(dialog.exStyle, expected.exStyle);
    EXPECT_EQ(dialog.helpId, 0u);
    // Compared as one vector, so that a failure prints all four numbers together. The template's
    // shorts widen to int without loss.
    EXPECT_EQ((std::vector<int>{dialog.x, dialog.y, dialog.cx, dialog.cy}),
              (std::vector<int>{expected.x, expected.y, expected.cx, expected.cy}));
    EXPECT_EQ(dialog.menu, kNoText);
    EXPECT_EQ(dialog.windowClass, kNoText) << "the system's dialog class";
    EXPECT_EQ(dialog.title, Text(expected.caption));
    EXPECT_EQ(dialog.typeface, expected.typeface);
    EXPECT_EQ(dialog.pointSize, expected.pointSize);
    EXPECT_EQ(dialog.weight, expected.weight);
    EXPECT_EQ(dialog.italic, expected.italic);
    EXPECT_EQ(dialog.charset, expected.charset);

    // Asserted because the loop uses one index for both lists.
    ASSERT_EQ(dialog.items.size(), expected.controls.size());
    for (std::size_t i = 0; i < dialog.items.size(); ++i) {
      const DialogItem& item = dialog.items[i];
      const ExpectedControl& control = expected.controls[i];
      // The trace gives the position, counted from 1, besides the id, because -1 occurs more than
      // once in a dialog.
      SCOPED_TRACE("control " + std::to_string(i + 1) + ", id " + std::to_string(control.id));
      // The template stores the id as a DWORD, so -1 is there as 0xFFFFFFFF; the cast turns it
      // back into -1.
      EXPECT_EQ(static_cast<int>(item.id), control.id);
      EXPECT_EQ(item.windowClass, control.windowClass);
      EXPECT_EQ(item.style, control.style);
      EXPECT_EQ(item.exStyle, control.exStyle);
      // A row without a title leaves the wording open. The stored title must then still be a text
      // and not an ordinal, hold at least one character and have no line break.
      if (control.title) {
        EXPECT_EQ(item.title, *control.title);
      } else {
        EXPECT_EQ(item.title.ordinal, 0);
        EXPECT_FALSE(item.title.text.empty());
        EXPECT_EQ(item.title.text.find_first_of(L"\r\n"), std::wstring::npos);
      }
      EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}),
                (std::vector<int>{control.x, control.y, control.cx, control.cy}));
      EXPECT_EQ(item.helpId, 0u);
      // With no creation data the next control starts at the next multiple of 4 after this count.
      EXPECT_EQ(item.creationDataBytes, 0);
    }
  }
}

}  // namespace
