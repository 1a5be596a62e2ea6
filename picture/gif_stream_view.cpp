/*
 * Measures the blocks of a GIF stream and copies each frame out behind the stream's own head.
 * Construction checks the head and sets the cursor on the first block after it; the block steps
 * work on the pointer, length and cursor stored there. A frame is found by peeking at a block's
 * kind, measuring it and moving the cursor past it. Measuring may report a length that reaches
 * beyond the stream, and the comparison in AdvancePastBlock turns that into a stop.
 */
#include "gif_stream_view.h"

#include <cstring>
#include <limits>

namespace {

constexpr unsigned char kExtensionIntroducer = 0x21;
constexpr unsigned char kImageIntroducer = 0x2C;
constexpr unsigned char kTrailer = 0x3B;

constexpr unsigned char kApplicationLabel = 0xFF;
constexpr unsigned char kCommentLabel = 0xFE;
constexpr unsigned char kGraphicControlLabel = 0xF9;
constexpr unsigned char kPlainTextLabel = 0x01;

constexpr std::uint32_t kSignatureLength = 6;
constexpr std::uint32_t kScreenWidthOffset = 6;
constexpr std::uint32_t kScreenHeightOffset = 8;
constexpr std::uint32_t kScreenPackedOffset = 10;
constexpr std::uint32_t kScreenDescriptorEnd = 13;

// Fixed parts of the blocks, in front of their sub-block chains. The size
// bytes inside them are not read: the standard sizes are assumed.
constexpr std::uint32_t kApplicationFixedLength = 14;
constexpr std::uint32_t kCommentFixedLength = 2;
// Covers the whole block, from introducer to terminating zero byte, so no sub-block chain is
// measured after it.
constexpr std::uint32_t kGraphicControlLength = 8;
constexpr std::uint32_t kPlainTextFixedLength = 15;
constexpr std::uint32_t kImagePackedOffset = 9;
constexpr std::uint32_t kImageFixedLength = 11;  // descriptor and code size

// Fields read from a graphic control extension and an image descriptor.
constexpr std::uint32_t kControlPackedOffset = 3;  // disposal in bits 2-4
constexpr std::uint32_t kControlDelayOffset = 4;
constexpr std::uint32_t kImageLeftOffset = 1;
constexpr std::uint32_t kImageTopOffset = 3;
constexpr std::uint32_t kImageWidthOffset = 5;
constexpr std::uint32_t kImageHeightOffset = 7;

// Bit 7 of a screen or image descriptor's packed byte flags a colour table
// of 2^(N+1) three-byte entries, N in bits 0-2.
std::uint32_t ColourTableBytes(unsigned char packed) {
  // For a packed byte of 0xF7, N is 7 and the table takes 3 << 8 = 768 bytes; for 0x80 it takes 3
  // << 1 = 6.
  return (packed & 0x80) ? 3u << ((packed & 7) + 1) : 0;
}

bool HasGifSignature(const unsigned char* bytes) {
  // Compares six bytes unchecked, so the caller must have tested the length first.
  return std::memcmp(bytes, "GIF87a", kSignatureLength) == 0 ||
         std::memcmp(bytes, "GIF89a", kSignatureLength) == 0;
}

}  // namespace

GifStreamView::GifStreamView(const unsigned char* bytes, std::uint32_t length) {
  if (!bytes || length < kSignatureLength || !HasGifSignature(bytes)) return;
  m_recognition = GifRecognition::HeadTruncated;
  if (length < kScreenDescriptorEnd) return;
  const std::uint32_t tableBytes = ColourTableBytes(bytes[kScreenPackedOffset]);
  // The length test above keeps this subtraction from wrapping. A 13-byte stream that announces a
  // 6-byte table ends here, still HeadTruncated and with no bytes held.
  if (length - kScreenDescriptorEnd < tableBytes) return;

  m_recognition = GifRecognition::Gif;
  // The pointer and the table size must be set before the reads and the rewind below, which work
  // from these members.
  m_pBytes = bytes;
  m_nStreamLength = length;
  m_nGlobalTableBytes = tableBytes;
  m_nScreenWidth = ReadU16(kScreenWidthOffset);
  m_nScreenHeight = ReadU16(kScreenHeightOffset);
  RewindToFirstBlock();
}

std::uint32_t GifStreamView::HeadLength() const {
  return kScreenDescriptorEnd + m_nGlobalTableBytes;
}

void GifStreamView::RewindToFirstBlock() {
  if (m_pBytes) m_nCursor = HeadLength();
}

std::uint32_t GifStreamView::CountFrames() {
  RewindToFirstBlock();
  std::uint32_t count = 0;
  while (SkipFrame()) ++count;
  RewindToFirstBlock();
  return count;
}

GifBlockKind GifStreamView::PeekBlockKind() const {
  // Also answers for a view that holds no stream: cursor and length are both 0 then, so the null
  // pointer is not read.
  if (m_nCursor >= m_nStreamLength) return GifBlockKind::Unrecognised;
  switch (m_pBytes[m_nCursor]) {
    case kImageIntroducer:
      return GifBlockKind::ImageDescriptor;
    case kTrailer:
      return GifBlockKind::Trailer;
    case kExtensionIntroducer:
      break;
    default:
      return GifBlockKind::Unrecognised;
  }
  // An extension introducer as the last byte has no label to read.
  if (m_nStreamLength - m_nCursor < 2) return GifBlockKind::Unrecognised;
  switch (m_pBytes[m_nCursor + 1]) {
    case kApplicationLabel:
      return GifBlockKind::ApplicationExtension;
    case kCommentLabel:
      return GifBlockKind::CommentExtension;
    case kGraphicControlLabel:
      return GifBlockKind::GraphicControlExtension;
    case kPlainTextLabel:
      return GifBlockKind::PlainTextExtension;
    default:
      return GifBlockKind::Unrecognised;
  }
}

std::uint64_t GifStreamView::MeasureSubBlocks(std::uint64_t offset) const {
  std::uint64_t at = offset;
  while (at < m_nStreamLength) {
    const unsigned count = m_pBytes[at];
    at += count + 1;
    // A zero count ends the chain and is part of its length: the bytes 2, x, y, 0 measure 4.
    if (count == 0) return at - offset;
  }
  // The count byte at `at` lies beyond the stream: the chain runs past it.
  return at + 1 - offset;
}

std::int64_t GifStreamView::MeasureBlock() const {
  const std::uint64_t at = m_nCursor;
  std::uint64_t length = 0;
  switch (PeekBlockKind()) {
    case GifBlockKind::Unrecognised:
      return -1;
    case GifBlockKind::ApplicationExtension:
      length = kApplicationFixedLength +
               MeasureSubBlocks(at + kApplicationFixedLength);
      break;
    case GifBlockKind::CommentExtension:
      length = kCommentFixedLength + MeasureSubBlocks(at + kCommentFixedLength);
      break;
    case GifBlockKind::GraphicControlExtension:
      length = kGraphicControlLength;
      break;
    case GifBlockKind::PlainTextExtension:
      length =
          kPlainTextFixedLength + MeasureSubBlocks(at + kPlainTextFixedLength);
      break;
    case GifBlockKind::ImageDescriptor:
      if (at + kImagePackedOffset >= m_nStreamLength) {
        // The packed byte itself is missing: one byte past the end.
        length = m_nStreamLength - at + 1;
      } else {
        // A local colour table lies between the descriptor and the code size byte. With a packed
        // byte of 0x81 it takes 12 bytes, so the sub-blocks begin 23 bytes into the block.
        const std::uint64_t fixed =
            kImageFixedLength + ColourTableBytes(m_pBytes[at + kImagePackedOffset]);
        length = fixed + MeasureSubBlocks(at + fixed);
      }
      break;
    case GifBlockKind::Trailer:
      length = 1;
      break;
  }
  return static_cast<std::int64_t>(length);
}

bool GifStreamView::AdvancePastBlock() {
  if (!m_pBytes) return false;
  const std::int64_t length = MeasureBlock();
  // Compared in 64 bits before the length is narrowed. The cursor thus stays at or below the
  // stream length, which keeps the subtraction here from wrapping.
  if (length <= 0 ||
      static_cast<std::uint64_t>(length) > m_nStreamLength - m_nCursor) {
    return false;
  }
  m_nCursor += static_cast<std::uint32_t>(length);
  return true;
}

// On failure the cursor stays at the block that stopped the walk, past any extensions already
// skipped, and is not put back.
bool GifStreamView::WalkFrame(FrameSpan& span) {
  if (!m_pBytes) return false;
  GifBlockKind kind = PeekBlockKind();
  while (kind == GifBlockKind::ApplicationExtension ||
         kind == GifBlockKind::CommentExtension) {
    if (!AdvancePastBlock()) return false;
    kind = PeekBlockKind();
  }

  // Application and comment extensions skipped so far lie before the span and are left out of the
  // cut.
  span.start = m_nCursor;
  span.hasGraphicControl = kind == GifBlockKind::GraphicControlExtension;
  if (span.hasGraphicControl) {
    // Further extensions may stand between the frame's graphic control
    // extension and its body; they belong to the frame.
    do {
      if (!AdvancePastBlock()) return false;
      kind = PeekBlockKind();
    } while (kind == GifBlockKind::ApplicationExtension ||
             kind == GifBlockKind::CommentExtension ||
             kind == GifBlockKind::GraphicControlExtension);
  }

  if (kind != GifBlockKind::ImageDescriptor &&
      kind != GifBlockKind::PlainTextExtension) {
    return false;
  }
  span.body = m_nCursor;
  if (!AdvancePastBlock()) return false;
  span.end = m_nCursor;
  return true;
}

bool GifStreamView::SkipFrame() {
  FrameSpan span;
  return WalkFrame(span);
}

// The cursor and the frame's fields have already moved on when the allocator fails, so another
// call goes on with the following frame.
unsigned char* GifStreamView::CutNextFrame(FrameBlockAllocator& allocator,
                                           GifFrame& frame,
                                           std::uint32_t& streamLength) {
  FrameSpan span;
  if (!WalkFrame(span)) return nullptr;

  // The walk has measured every block of the span inside the stream, so
  // the fixed fields read below are all there.
  if (span.hasGraphicControl) {
    // When several graphic control extensions precede the body, the span starts at the first,
    // whose delay and disposal are the ones taken.
    frame.delay = ReadU16(span.start + kControlDelayOffset);
    frame.disposal = (m_pBytes[span.start + kControlPackedOffset] >> 2) & 7;
  } else {
    frame.delay = -1;
    frame.disposal = 0;
  }
  if (m_pBytes[span.body] == kImageIntroducer) {
    frame.left = ReadU16(span.body + kImageLeftOffset);
    frame.top = ReadU16(span.body + kImageTopOffset);
    frame.width = ReadU16(span.body + kImageWidthOffset);
    frame.height = ReadU16(span.body + kImageHeightOffset);
  }

  // Head and span come out of the stream, so only the trailer can carry
  // the total past 32 bits.
  const std::uint32_t headLength = HeadLength();
  const std::uint32_t spanLength = span.end - span.start;
  // One more byte would wrap the total to 0, and the copies below would overrun the block.
  if (headLength + spanLength == std::numeric_limits<std::uint32_t>::max()) {
    return nullptr;
  }
  const std::uint32_t total = headLength + spanLength + 1;
  unsigned char* block = allocator.Allocate(total);
  if (!block) return nullptr;
  // Each cut repeats the whole head, since a frame without a local colour table draws with the
  // global one.
  std::memcpy(block, m_pBytes, headLength);
  std::memcpy(block + headLength, m_pBytes + span.start, spanLength);
  block[headLength + spanLength] = kTrailer;
  streamLength = total;
  return block;
}

std::uint16_t GifStreamView::ReadU16(std::uint32_t offset) const {
  // Low byte first: 0x40, 0x01 gives 320. The offset is not checked, so both bytes must lie inside
  // the stream.
  return static_cast<std::uint16_t>(m_pBytes[offset] | (m_pBytes[offset + 1] << 8));
}
