/*
 * Reads a 24-bit bitmap out of an executable's resources and answers pixel queries on it. The
 * constructor loads the file as data, checks the header, copies the rows and frees the file again;
 * PixelAt works on that copy alone.
 */
#include "program_bitmap.h"

#include <cstdlib>
#include <cstring>

#include "driver_error.h"

namespace e2e {

ProgramBitmap::ProgramBitmap(const std::string& executable, WORD id) {
  const std::string what = "bitmap " + std::to_string(id) + " of " + executable;
  const HMODULE file = LoadLibraryExA(executable.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!file) throw DriverError("could not open " + executable + " for its resources");
  const HRSRC found = FindResourceA(file, MAKEINTRESOURCEA(id), RT_BITMAP);
  const DWORD size = found ? SizeofResource(file, found) : 0;
  const HGLOBAL loaded = found ? LoadResource(file, found) : nullptr;
  const auto* bytes = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
  BITMAPINFOHEADER header = {};
  if (bytes && size >= sizeof header) std::memcpy(&header, bytes, sizeof header);
  const bool plain = header.biSize == sizeof header && header.biBitCount == 24 &&
                     header.biCompression == BI_RGB && header.biClrUsed == 0;
  m_width = header.biWidth;
  m_height = std::abs(header.biHeight);
  m_bottomUp = header.biHeight > 0;
  // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels and a stride
  // of (15 + 3) & ~3 = 16.
  const size_t stride = (3 * static_cast<size_t>(m_width) + 3) & ~size_t{3};
  const size_t imageBytes = stride * m_height;
  if (plain && size >= sizeof header + imageBytes)
    m_rows.assign(bytes + sizeof header, bytes + sizeof header + imageBytes);
  // The checks that throw come after this call, so that a failure frees the file too. From here on
  // bytes points to unloaded memory and may only be compared with null.
  FreeLibrary(file);
  if (!bytes) throw DriverError("there is no " + what);
  if (m_rows.empty()) throw DriverError(what + " is not a 24-bit uncompressed DIB");
}

COLORREF ProgramBitmap::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height)
    throw DriverError("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") lies outside a " + std::to_string(m_width) + " x " +
                      std::to_string(m_height) + " bitmap");
  const size_t stride = (3 * static_cast<size_t>(m_width) + 3) & ~size_t{3};
  // In a bottom-up bitmap of height 10, y = 0 is stored row 9.
  const size_t row = m_bottomUp ? m_height - 1 - y : y;
  const BYTE* pixel = &m_rows[row * stride + 3 * x];
  return RGB(pixel[2], pixel[1], pixel[0]);
}

}  // namespace e2e
