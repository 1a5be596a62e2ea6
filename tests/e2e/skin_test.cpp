// The skinned main window as the user sees it, on screenshots: the design
// layout under the test prefix's dialog font, the background picture and
// the button faces pixel for pixel as the executable stores them, the green
// transparent texts, dragging, and the skin's own title buttons.

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "e2e_driver/mouse.h"
#include "e2e_driver/program_bitmap.h"
#include "e2e_driver/screenshot.h"
#include "e2e_driver/wait.h"
#include "program_fixture.h"

namespace {

constexpr COLORREF kSkinTextColour = RGB(31, 123, 19);

RECT Rect(LONG x, LONG y, LONG width, LONG height) { return {x, y, x + width, y + height}; }

std::string Describe(const RECT& r) {
  std::ostringstream text;
  text << r.left << "," << r.top << " " << r.right - r.left << "x" << r.bottom - r.top;
  return text.str();
}

// The design layout in client pixels: the dialog font 13 pixels high, Latin
// letters 7 wide.
struct Placement {
  int id;
  RECT rect;
};
const Placement kDesignLayout[] = {
    {IDC_REFRESH, Rect(529, 450, 72, 21)},      {IDC_RADIO_HDD, Rect(618, 442, 93, 16)},
    {IDC_RADIO_ZIP, Rect(618, 466, 93, 16)},    {IDC_START, Rect(224, 479, 130, 26)},
    {IDC_RESTORE, Rect(383, 479, 93, 26)},      {IDC_PORTABLE_DISK, Rect(618, 488, 89, 16)},
    {IDC_EXIT, Rect(506, 479, 93, 26)},         {IDC_SKIN_MINIMIZE, Rect(730, 0, 30, 23)},
    {IDC_SKIN_CLOSE, Rect(758, 0, 30, 23)},     {IDC_STATUS, Rect(476, 518, 215, 20)},
};
// The browser panel has no window while no HTML engine renders it.
const RECT kBrowserPanel = Rect(32, 109, 728, 306);

struct Face {
  int id;
  WORD normal;
  WORD pressed;
};
const Face kFaces[] = {
    {IDC_START, IDB_START_NORMAL, IDB_START_PRESSED},
    {IDC_RESTORE, IDB_RESTORE_NORMAL, IDB_RESTORE_PRESSED},
    {IDC_EXIT, IDB_EXIT_NORMAL, IDB_EXIT_PRESSED},
    {IDC_REFRESH, IDB_REFRESH_NORMAL, IDB_REFRESH_PRESSED},
    {IDC_SKIN_MINIMIZE, IDB_MINIMIZE_NORMAL, IDB_MINIMIZE_PRESSED},
    {IDC_SKIN_CLOSE, IDB_CLOSE_NORMAL, IDB_CLOSE_PRESSED},
};

e2e::ProgramBitmap Bitmap(WORD id) { return e2e::ProgramBitmap(PROGRAM_EXE, id); }

// Drawn text is smoothed: a pixel of ink lies, channel by channel, between
// the text colour and the background under it.
bool IsInkOver(COLORREF pixel, COLORREF background) {
  const auto between = [](int value, int a, int b) {
    return value >= std::min(a, b) - 2 && value <= std::max(a, b) + 2;
  };
  return between(GetRValue(pixel), GetRValue(kSkinTextColour), GetRValue(background)) &&
         between(GetGValue(pixel), GetGValue(kSkinTextColour), GetGValue(background)) &&
         between(GetBValue(pixel), GetBValue(kSkinTextColour), GetBValue(background));
}

}  // namespace

class SkinTest : public ProgramTest {
 protected:
  // Each test starts with the pointer where no window of the program
  // appears, so that a window that comes up under it never takes its place
  // as a move of the mouse.
  void SetUp() override { ParkPointer(); }

  // Wine moves the X server's pointer along with its own cursor, except
  // while a move loop grabs the X pointer; and Wine takes its cursor back
  // from X whenever it next asks X where the pointer is, which it does when
  // its cursor has not moved for 100 ms. The pointer is moved until the X
  // pointer has followed, so that no later question brings back an old place.
  static void ParkPointer() {
    const POINT corner{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1};
    e2e::WaitUntil(
        [&] {
          e2e::MoveMouseTo(corner);
          Sleep(150);
          POINT at;
          return GetCursorPos(&at) && at.x == corner.x && at.y == corner.y;
        },
        "the X pointer to follow the pointer out of the way");
  }

  // Whether the program's window thread has the mouse captured, as a
  // pressed button or the move loop has it.
  bool ProgramHoldsTheMouse() {
    DWORD process;
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(Main().Handle(), &process), &info) &&
           info.hwndCapture;
  }

  // The press and the release return once the program has handled them to
  // their end: the capture taken or let go, then a message answered, which
  // a box that a click brings up answers from its own loop.
  void PressLeftButtonAndWait() {
    e2e::PressLeftButton();
    e2e::WaitUntil([&] { return ProgramHoldsTheMouse(); }, "the press to be taken");
    WaitForTheProgramToAnswer();
  }
  void ReleaseLeftButtonAndWait() {
    e2e::ReleaseLeftButton();
    e2e::WaitUntil([&] { return !ProgramHoldsTheMouse(); }, "the release to be taken");
    WaitForTheProgramToAnswer();
  }
  void WaitForTheProgramToAnswer() {
    DWORD_PTR ignored;
    SendMessageTimeoutA(Main().Handle(), WM_NULL, 0, 0, SMTO_NORMAL, e2e::kDefaultBoundMs, &ignored);
  }

  RECT ClientRectOf(int id) { return Main().Item(id).RectIn(Main()); }

  std::vector<RECT> ChildRects() {
    std::vector<RECT> rects{kBrowserPanel};
    for (HWND child = GetWindow(Main().Handle(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
      if (IsWindowVisible(child)) rects.push_back(e2e::Window(child).RectIn(Main()));
    return rects;
  }

  e2e::Screenshot Shot() {
    RedrawWindow(Main().Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return e2e::Screenshot::OfClientArea(Main());
  }

  // Every client pixel that no control covers shows the background
  // picture's pixel; the count of those that do not, with the first few.
  std::string BackgroundMismatches() {
    const e2e::Screenshot shot = Shot();
    const e2e::ProgramBitmap picture = Bitmap(IDB_BACKGROUND);
    const std::vector<RECT> children = ChildRects();
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < std::min(shot.Height(), picture.Height()); ++y)
      for (int x = 0; x < std::min(shot.Width(), picture.Width()); ++x) {
        const POINT p{x, y};
        if (std::any_of(children.begin(), children.end(),
                        [&](const RECT& r) { return PtInRect(&r, p) != FALSE; }))
          continue;
        if (shot.PixelAt(x, y) == picture.PixelAt(x, y)) continue;
        if (++count <= 5) first << " (" << x << "," << y << ")";
      }
    return count ? std::to_string(count) + " pixels differ, first" + first.str() : "";
  }

  // The button shows the top-left of this bitmap, pixel for pixel.
  std::string FaceMismatch(int id, WORD bitmapId) {
    const e2e::Screenshot shot = Shot();
    const e2e::ProgramBitmap face = Bitmap(bitmapId);
    const RECT r = ClientRectOf(id);
    std::vector<RECT> others;
    for (const Face& other : kFaces)
      if (other.id != id) others.push_back(ClientRectOf(other.id));
    for (int y = 0; y < r.bottom - r.top; ++y)
      for (int x = 0; x < r.right - r.left; ++x) {
        // The title buttons overlap by two columns: there either face may show.
        const POINT p{r.left + x, r.top + y};
        if (std::any_of(others.begin(), others.end(),
                        [&](const RECT& o) { return PtInRect(&o, p) != FALSE; }))
          continue;
        if (shot.PixelAt(r.left + x, r.top + y) != face.PixelAt(x, y))
          return "control " + std::to_string(id) + " differs from bitmap " +
                 std::to_string(bitmapId) + " at (" + std::to_string(x) + "," +
                 std::to_string(y) + ")";
      }
    return "";
  }

  // Text in the skin's green, smoothed over the background picture, and
  // nothing else from `left` on (a radio button's or check box's mark lies
  // before it).
  void ExpectGreenTextOverBackground(int id, int left) {
    const e2e::Screenshot shot = Shot();
    const e2e::ProgramBitmap picture = Bitmap(IDB_BACKGROUND);
    const RECT r = ClientRectOf(id);
    int fullInk = 0, background = 0, other = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left + left; x < r.right; ++x) {
        const COLORREF pixel = shot.PixelAt(x, y), under = picture.PixelAt(x, y);
        if (pixel == under) ++background;
        else if (pixel == kSkinTextColour) ++fullInk;
        else if (!IsInkOver(pixel, under)) ++other;
      }
    EXPECT_GT(fullInk, 10) << "control " << id << ": text in RGB 31, 123, 19";
    EXPECT_GT(background, (r.right - r.left - left) * (r.bottom - r.top) / 2)
        << "control " << id << ": the picture shows around and between the letters";
    EXPECT_EQ(other, 0) << "control " << id << ": pixels that are neither ink nor picture";
  }

  // Drags with the real mouse from a client point by an offset.
  void Drag(POINT from, POINT by) {
    POINT at = from;
    ClientToScreen(Main().Handle(), &at);
    e2e::MoveMouseTo(at);
    PressLeftButtonAndWait();
    for (int step = 1; step <= 4; ++step)
      e2e::MoveMouseTo({at.x + by.x * step / 4, at.y + by.y * step / 4});
    ReleaseLeftButtonAndWait();
    ParkPointer();
  }
};

TEST_F(SkinTest, DialogHasItsDesignLayout) {
  Start();
  const RECT client = Main().ClientRectOnScreen();
  EXPECT_EQ(client.right - client.left, 789);
  EXPECT_EQ(client.bottom - client.top, 577);
  for (const Placement& placement : kDesignLayout)
    EXPECT_EQ(Describe(ClientRectOf(placement.id)), Describe(placement.rect)) << placement.id;
  // The list's height is its own; the animation takes its picture's size.
  const RECT list = ClientRectOf(IDC_TARGET_LIST);
  EXPECT_EQ(Describe({list.left, list.top, list.right, list.top}), Describe(Rect(242, 450, 277, 0)));
  const RECT animation = ClientRectOf(IDC_ANIMATION);
  EXPECT_EQ(animation.left, 242);
  EXPECT_EQ(animation.top, 514);
}

TEST_F(SkinTest, BackgroundIsThePictureAndButtonsShowTheirFaces) {
  Start();
  EXPECT_EQ(BackgroundMismatches(), "");
  for (const Face& face : kFaces) EXPECT_EQ(FaceMismatch(face.id, face.normal), "");
}

// The background's faint slots frame the start, restore and exit buttons
// where the dialog puts them: two pixels outside each button, with one
// pixel of the panel between, on all four sides.
TEST_F(SkinTest, ButtonSlotsFrameTheButtonsWhereTheyLie) {
  Start();
  const e2e::Screenshot shot = Shot();
  const int uniformColumn = 24;  // of the lower panel: each row one colour there
  for (int id : {IDC_START, IDC_RESTORE, IDC_EXIT}) {
    const RECT button = ClientRectOf(id);
    // Counts the pixels of the ring `margin` pixels outside the button that
    // show the panel's plain row colour.
    const auto plainOnRing = [&](int margin) {
      const RECT ring{button.left - margin, button.top - margin, button.right + margin,
                      button.bottom + margin};
      int plain = 0, all = 0;
      for (int y = ring.top; y < ring.bottom; ++y)
        for (int x = ring.left; x < ring.right; ++x) {
          if (x != ring.left && x != ring.right - 1 && y != ring.top && y != ring.bottom - 1) continue;
          ++all;
          plain += shot.PixelAt(x, y) == shot.PixelAt(uniformColumn, y);
        }
      return std::make_pair(plain, all);
    };
    const auto gap = plainOnRing(1), slot = plainOnRing(2), outside = plainOnRing(3);
    EXPECT_EQ(slot.first, 0) << "control " << id << ": the slot is broken or shifted";
    EXPECT_EQ(gap.first, gap.second) << "control " << id << ": the slot touches the face";
    EXPECT_EQ(outside.first, outside.second) << "control " << id << ": the slot lies farther out";
  }
}

// The close button shows the part of its face with the whole cross, in the
// middle of the orange.
TEST_F(SkinTest, CloseButtonShowsItsCrossWholeAndCentred) {
  Start();
  const e2e::Screenshot shot = Shot();
  const RECT button = ClientRectOf(IDC_SKIN_CLOSE);
  RECT cross{button.right, button.bottom, button.left - 1, button.top - 1};
  for (int y = button.top; y < button.bottom; ++y)
    for (int x = button.left; x < button.right; ++x) {
      const COLORREF pixel = shot.PixelAt(x, y);
      if (GetRValue(pixel) < 200 || GetGValue(pixel) < 200 || GetBValue(pixel) < 200) continue;
      cross.left = std::min<LONG>(cross.left, x), cross.right = std::max<LONG>(cross.right, x);
      cross.top = std::min<LONG>(cross.top, y), cross.bottom = std::max<LONG>(cross.bottom, y);
    }
  ASSERT_GE(cross.right - cross.left, 8) << "no cross on " << Describe(button);
  EXPECT_GE(cross.left - button.left, 3) << "cut off on the left";
  EXPECT_GE(button.right - 1 - cross.right, 3) << "cut off on the right";
  EXPECT_GE(cross.top - button.top, 3);
  EXPECT_GE(button.bottom - 1 - cross.bottom, 3);
  EXPECT_LE(std::abs((cross.left + cross.right + 1) - (button.left + button.right)), 1)
      << "centred from left to right";
  EXPECT_LE(std::abs((cross.top + cross.bottom + 1) - (button.top + button.bottom)), 1)
      << "centred from top to bottom";
}

TEST_F(SkinTest, HeldButtonShowsItsPressedFace) {
  Start();
  const RECT start = ClientRectOf(IDC_START);
  POINT centre{(start.left + start.right) / 2, (start.top + start.bottom) / 2};
  ClientToScreen(Main().Handle(), &centre);
  e2e::MoveMouseTo(centre);
  PressLeftButtonAndWait();
  EXPECT_EQ(FaceMismatch(IDC_START, IDB_START_PRESSED), "") << "the pressed face while held";
  // Released elsewhere: no click, the normal face again.
  e2e::MoveMouseTo({centre.x, centre.y + 100});
  ReleaseLeftButtonAndWait();
  EXPECT_EQ(FaceMismatch(IDC_START, IDB_START_NORMAL), "") << "the normal face after the release";
  const auto box = m_program->Windows().FindMessageBox();
  EXPECT_FALSE(box.has_value()) << "no click, yet a box says " << (box ? box->Message() : "");
}

TEST_F(SkinTest, SkinTextsAreGreenOverThePictureAndTheListKeepsItsColours) {
  Start();
  SaveScreenshot(Main(), "main-dialog-skin");
  const int afterMark = 16;  // the radio button's and check box's mark
  ExpectGreenTextOverBackground(IDC_RADIO_HDD, afterMark);
  ExpectGreenTextOverBackground(IDC_RADIO_ZIP, afterMark);
  ExpectGreenTextOverBackground(IDC_PORTABLE_DISK, afterMark);

  const RECT list = ClientRectOf(IDC_TARGET_LIST);
  EXPECT_EQ(Shot().PixelAt(list.right - 40, (list.top + list.bottom) / 2),
            GetSysColor(COLOR_WINDOW))
      << "the list's edit field keeps the window colour";
}

TEST_F(SkinTest, SecondStatusTextLeavesNoTraceOfTheFirst) {
  Start();
  Restore("H:(USB可移动存储设备)");
  AnswerMessageBox();
  EXPECT_EQ(Status(), "还原成功,请弹出U盘后重新插入!") << "after \"正在还原U盘请等待....\"";
  ExpectGreenTextOverBackground(IDC_STATUS, 0);

  const RECT label = ClientRectOf(IDC_STATUS);
  const e2e::Screenshot shown = Shot();
  // Painted afresh: the background under the label, then the text once.
  RedrawWindow(Main().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  const e2e::Screenshot fresh = Shot();
  int differing = 0;
  for (int y = label.top; y < label.bottom; ++y)
    for (int x = label.left; x < label.right; ++x)
      differing += shown.PixelAt(x, y) != fresh.PixelAt(x, y);
  EXPECT_EQ(differing, 0) << "pixels of the first text left beside the second";
}

TEST_F(SkinTest, DraggingTheBackgroundOrTheStatusLabelMovesTheWindow) {
  Start();
  struct Case {
    const char* where;
    POINT from;
    bool moves;
  };
  const RECT restore = ClientRectOf(IDC_RESTORE);
  for (const Case& c : {Case{"header band", {300, 40}, true},
                        Case{"status label", {600, 528}, true},
                        Case{"restore button", {restore.left + 10, restore.top + 10}, false}}) {
    const RECT before = Main().ScreenRect();
    const POINT by{-37, -23};
    Drag(c.from, by);
    const RECT after = Main().ScreenRect();
    EXPECT_EQ(after.left - before.left, c.moves ? by.x : 0) << c.where;
    EXPECT_EQ(after.top - before.top, c.moves ? by.y : 0) << c.where;
  }
  EXPECT_FALSE(m_program->Windows().FindMessageBox().has_value()) << "no button clicked";
}

TEST_F(SkinTest, MinimiseButtonMinimisesAndRestoringShowsTheWholeSkin) {
  Start();
  ASSERT_TRUE(Minimise());
  Main().SystemCommand(SC_RESTORE);  // the taskbar button's command
  e2e::WaitUntil([&] { return IsIconic(Main().Handle()) == FALSE; }, "the window to restore");
  EXPECT_EQ(BackgroundMismatches(), "");
  for (const Face& face : kFaces) EXPECT_EQ(FaceMismatch(face.id, face.normal), "");
}

// With a larger dialog font the dialog grows while the picture keeps its
// pixel size: beyond it shows the colour of the picture's outer frame.
class LargerFontTest : public SkinTest {
 protected:
  static constexpr wchar_t kReplacements[] = L"Software\\Wine\\Fonts\\Replacements";
  static constexpr wchar_t kDialogFont[] = L"新宋体";

  // The prefix's plain Chinese font in place of the one with the design's
  // metrics: 15 pixels from top to bottom instead of 13. Each start of a
  // program reads it anew.
  void SetUp() override {
    wchar_t value[64] = {};
    DWORD size = sizeof value;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, kReplacements, kDialogFont, RRF_RT_REG_SZ, nullptr,
                           value, &size),
              ERROR_SUCCESS);
    m_designFont = value;
    SetDialogFont(L"WenQuanYi Micro Hei");
  }
  void TearDown() override { SetDialogFont(m_designFont); }

  static void SetDialogFont(const std::wstring& family) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kReplacements, kDialogFont, REG_SZ,
                              family.c_str(),
                              static_cast<DWORD>((family.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }

  std::wstring m_designFont;
};

TEST_F(LargerFontTest, BeyondThePictureShowsItsOuterFrameColour) {
  Start();
  SaveScreenshot(Main(), "main-dialog-larger-font");
  const e2e::ProgramBitmap picture = Bitmap(IDB_BACKGROUND);
  const e2e::Screenshot shot = Shot();
  ASSERT_GT(shot.Height(), picture.Height()) << "a larger client area";
  EXPECT_EQ(BackgroundMismatches(), "") << "the picture at 1:1 from the top left";

  const COLORREF frame = picture.PixelAt(5, 300);  // the left part of the outer frame
  const std::vector<RECT> children = ChildRects();
  int differing = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      const POINT p{x, y};
      if (x < picture.Width() && y < picture.Height()) continue;
      if (std::any_of(children.begin(), children.end(),
                      [&](const RECT& r) { return PtInRect(&r, p) != FALSE; }))
        continue;
      differing += shot.PixelAt(x, y) != frame;
    }
  EXPECT_EQ(differing, 0);
}

// A scaled screen (125 % and 150 %): the dialog keeps the pixels of its
// design, so that the skin's pictures fit it as at 96 dpi, while the check
// marks of the radio buttons and the check box grow with the screen, and
// their controls with them: wider to the right, higher about their middle.
class ScaledScreenTest : public SkinTest, public ::testing::WithParamInterface<int> {
 protected:
  static constexpr wchar_t kDesktop[] = L"Control Panel\\Desktop";

  // This Wine reads the screen's dpi at each start of a program from the
  // user's LogPixels (before the machine's, under Hardware Profiles).
  void SetUp() override {
    const DWORD dpi = static_cast<DWORD>(GetParam());
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kDesktop, L"LogPixels", REG_DWORD, &dpi, sizeof dpi),
              ERROR_SUCCESS);
    SkinTest::SetUp();
  }
  void TearDown() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktop, L"LogPixels"); }

  // What the screen's scale adds to a check mark 13 pixels wide at 96 dpi.
  int MarkGrowth() const { return MulDiv(13, GetParam(), 96) - 13; }

  // The ink of a text control (every pixel unlike the picture under it),
  // from `left` on: none in its last column, or the text is cut there.
  void ExpectTextEndsInside(int id, int left) {
    const e2e::Screenshot shot = Shot();
    const e2e::ProgramBitmap picture = Bitmap(IDB_BACKGROUND);
    const RECT r = ClientRectOf(id);
    int rightmostInk = -1;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left + left; x < r.right; ++x)
        if (shot.PixelAt(x, y) != picture.PixelAt(x, y)) rightmostInk = std::max(rightmostInk, x);
    EXPECT_GT(rightmostInk, r.left + left) << "control " << id << " shows no text";
    EXPECT_LT(rightmostInk, r.right - 1) << "control " << id << ": its text runs to its edge";
  }
};

TEST_P(ScaledScreenTest, ControlsSitInTheirSlotsWithWholeTexts) {
  Start();
  SaveScreenshot(Main(), "main-dialog-" + std::to_string(GetParam()) + "dpi");
  const RECT client = Main().ClientRectOnScreen();
  EXPECT_EQ(client.right - client.left, 789);
  EXPECT_EQ(client.bottom - client.top, 577);
  for (const Placement& placement : kDesignLayout) {
    RECT expected = placement.rect;
    if (placement.id == IDC_RADIO_HDD || placement.id == IDC_RADIO_ZIP ||
        placement.id == IDC_PORTABLE_DISK) {
      expected.right += MarkGrowth();
      expected.top -= MarkGrowth() / 2;
      expected.bottom += MarkGrowth() - MarkGrowth() / 2;
    }
    EXPECT_EQ(Describe(ClientRectOf(placement.id)), Describe(expected)) << placement.id;
  }
  const RECT list = ClientRectOf(IDC_TARGET_LIST);
  EXPECT_EQ(Describe({list.left, list.top, list.right, list.top}), Describe(Rect(242, 450, 277, 0)));

  EXPECT_EQ(BackgroundMismatches(), "") << "the whole picture, 1:1";
  for (const Face& face : kFaces) EXPECT_EQ(FaceMismatch(face.id, face.normal), "");
  const int afterMark = 16 + MarkGrowth();
  for (int id : {IDC_RADIO_HDD, IDC_RADIO_ZIP, IDC_PORTABLE_DISK}) {
    ExpectGreenTextOverBackground(id, afterMark);
    ExpectTextEndsInside(id, afterMark);
  }
  Restore("H:(USB可移动存储设备)");
  AnswerMessageBox();
  ExpectTextEndsInside(IDC_STATUS, 0);
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaledScreenTest, ::testing::Values(120, 144),
                         [](const auto& info) { return std::to_string(info.param) + "Dpi"; });
