// The bitmap button draws the face for the item's state, also when the
// dialog passes it the owner-draw request.

#include <gtest/gtest.h>

#include <windows.h>

#include "frame/bitmap_button.h"
#include "frame/dialog.h"
#include "test_dialogs.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 20;

// A memory device context with a bitmap of its own to draw into.
class Canvas {
 public:
  // The bitmap is made compatible with the screen, since a new memory context holds a monochrome
  // one and would yield no colours. The black fill gives untouched pixels a known value, which the
  // test without faces checks.
  Canvas()
      : m_screen(GetDC(nullptr)),
        m_dc(CreateCompatibleDC(m_screen)),
        m_bitmap(CreateCompatibleBitmap(m_screen, kWidth, kHeight)),
        m_displaced(SelectObject(m_dc, m_bitmap)) {
    const RECT all = {0, 0, kWidth, kHeight};
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  // A bitmap cannot be deleted properly while it is selected, so the displaced one goes back
  // first.
  ~Canvas() {
    SelectObject(m_dc, m_displaced);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
    ReleaseDC(nullptr, m_screen);
  }
  HDC Dc() const { return m_dc; }

 private:
  // Members are initialised in this order, and each later one uses those before it, so the order
  // must stay.
  HDC m_screen;
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_displaced;
};

// The colour of one pixel of a bitmap resource.
COLORREF PixelOfBitmap(UINT id, int x, int y) {
  // GetPixel works on a device context, so the bitmap is selected into a temporary one for the
  // reading.
  const HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ displaced = SelectObject(dc, bitmap);
  const COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, displaced);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return colour;
}

// Tests that call DrawItem directly need no window; the dialog test passes the button's own.
DRAWITEMSTRUCT ItemFor(HDC dc, UINT state, HWND button = nullptr) {
  DRAWITEMSTRUCT item = {};
  item.CtlType = ODT_BUTTON;
  item.itemState = state;
  item.hwndItem = button;
  item.hDC = dc;
  item.rcItem = {0, 0, kWidth, kHeight};
  return item;
}

// A point inside the faces where pressed and normal differ.
constexpr int kX = 20;
// The first test checks that the two faces really differ at this point; new bitmaps must keep that
// true.
constexpr int kY = 14;

}  // namespace

TEST(BitmapButton, DrawsTheFaceOfTheState) {
  // With equal colours here, the cases below could not tell one face from the other.
  ASSERT_NE(PixelOfBitmap(IDB_TEST_NORMAL, kX, kY), PixelOfBitmap(IDB_TEST_PRESSED, kX, kY));
  CBitmapButton button;
  ASSERT_TRUE(button.LoadBitmaps(IDB_TEST_NORMAL, IDB_TEST_PRESSED));
  struct Case {
    UINT state;
    UINT face;
  };
  // Only the selected state takes the pressed face; focus and disabled fall back to the normal
  // one.
  for (const Case& c : {Case{0, IDB_TEST_NORMAL}, Case{ODS_SELECTED, IDB_TEST_PRESSED},
                        Case{ODS_FOCUS, IDB_TEST_NORMAL}, Case{ODS_DISABLED, IDB_TEST_NORMAL}}) {
    Canvas canvas;
    button.DrawItem(ItemFor(canvas.Dc(), c.state));
    EXPECT_EQ(GetPixel(canvas.Dc(), kX, kY), PixelOfBitmap(c.face, kX, kY)) << c.state;
  }
}

TEST(BitmapButton, WithoutFacesDrawsNothing) {
  CBitmapButton button;
  // No bitmap has this id, so loading fails and the canvas has to stay black.
  EXPECT_FALSE(button.LoadBitmaps(4242));
  Canvas canvas;
  button.DrawItem(ItemFor(canvas.Dc(), 0));
  EXPECT_EQ(GetPixel(canvas.Dc(), kX, kY), RGB(0, 0, 0));
}

namespace {

// Asks itself to draw its bitmap button, as the system does.
class OwnerDrawDialog : public CDialogEx {
 public:
  OwnerDrawDialog() : CDialogEx(IDD_FRAME_TEST) {}
  // Stays invalid unless OnInitDialog gets as far as reading the pixel, so a dialog that never
  // drew cannot match a face.
  COLORREF drawn = CLR_INVALID;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, IDC_TEST_BITMAP_BUTTON, m_button);
  }
  BOOL OnInitDialog() override {
    // The base call runs the data exchange that binds m_button, whose window handle is needed
    // below.
    CDialogEx::OnInitDialog();
    m_button.LoadBitmaps(IDB_TEST_NORMAL, IDB_TEST_PRESSED);
    Canvas canvas;
    DRAWITEMSTRUCT item = ItemFor(canvas.Dc(), ODS_SELECTED, m_button.m_hWnd);
    item.CtlID = IDC_TEST_BITMAP_BUTTON;
    // SendMessage returns only after the drawing is done, so the local canvas and item are still
    // alive for it and the pixel can be read at once.
    SendMessage(WM_DRAWITEM, IDC_TEST_BITMAP_BUTTON, reinterpret_cast<LPARAM>(&item));
    drawn = GetPixel(canvas.Dc(), kX, kY);
    // Posted, so it is handled after this method returns, when the modal loop runs.
    PostMessage(WM_COMMAND, IDCANCEL);
    return TRUE;
  }

 private:
  CBitmapButton m_button;
};

}  // namespace

TEST(BitmapButton, DialogPassesOwnerDrawingToTheBoundButton) {
  OwnerDrawDialog dialog;
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.drawn, PixelOfBitmap(IDB_TEST_PRESSED, kX, kY));
}
