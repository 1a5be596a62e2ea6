#pragma once
#include <cstdint>

#include "frame_block_allocator.h"
#include "gif_frame.h"

// What the first bytes of a stream make of it.
enum class GifRecognition {
  NotGif,         // no "GIF87a" or "GIF89a" signature
  HeadTruncated,  // a GIF signature, but shorter than its own head
  Gif,            // a whole head; the block steps can walk what follows
};

// The kind of the block at the cursor, told by its introducer byte and, for
// an extension, by its label byte.
enum class GifBlockKind {
  Unrecognised = 0,
  ApplicationExtension = 1,
  CommentExtension = 2,
  GraphicControlExtension = 3,
  PlainTextExtension = 4,
  ImageDescriptor = 5,
  Trailer = 6,
};

// A read-only view of a GIF stream with a cursor on its blocks: counts the
// frames and cuts each one out as a stand-alone single-image GIF stream
// (the head, the frame's blocks, a trailer). Image data and colour tables
// are measured and copied, never decoded.
//
// No step reads at or beyond the stream's length, whatever the bytes hold:
// a block whose fixed fields or sub-block chain would reach past the end
// counts as running past the end, and the walk stops in front of it.
// Counting and cutting walk frames the same way, so they stop at the same
// block.
class GifStreamView {
 public:
  // Views `length` bytes at `bytes`. The view holds the stream only when
  // its head is whole; otherwise every block step finds nothing.
  GifStreamView(const unsigned char* bytes, std::uint32_t length);

  GifRecognition Recognition() const { return m_recognition; }

  // The logical screen and the head, valid when Recognition() is Gif.
  std::uint16_t ScreenWidth() const { return m_nScreenWidth; }
  std::uint16_t ScreenHeight() const { return m_nScreenHeight; }
  std::uint32_t GlobalTableBytes() const { return m_nGlobalTableBytes; }
  std::uint32_t HeadLength() const;

  std::uint32_t Cursor() const { return m_nCursor; }
  void RewindToFirstBlock();

  // The number of frames from the first block on; leaves the cursor on the
  // first block again, ready for cutting.
  std::uint32_t CountFrames();

  GifBlockKind PeekBlockKind() const;
  // Length of the sub-block chain that begins at `offset`. A chain that
  // runs past the end of the stream yields a length that carries past it.
  std::uint64_t MeasureSubBlocks(std::uint64_t offset) const;
  // Length of the block at the cursor, introducer included; -1 when the
  // block is unrecognised.
  std::int64_t MeasureBlock() const;
  // Moves the cursor past the block at it. False, cursor unmoved, when no
  // stream is held or the block is unrecognised or runs past the end.
  bool AdvancePastBlock();

  // Moves the cursor past one frame; false when no whole frame follows.
  bool SkipFrame();
  // Cuts the next frame into a block from `allocator` and returns it, or
  // null when no whole frame follows or no block can be had. Fills the
  // stream length and the frame's delay and disposal; its rectangle only
  // when the frame's body is an image, so that a plain text body keeps the
  // rectangle of the frame cut before it. The picture is left alone.
  unsigned char* CutNextFrame(FrameBlockAllocator& allocator, GifFrame& frame,
                              std::uint32_t& streamLength);

 private:
  // Where the frame under the cursor lies: from its first block (its first
  // graphic control extension, or the body when it has none) to the end
  // of its body.
  struct FrameSpan {
    std::uint32_t start = 0;
    std::uint32_t body = 0;
    std::uint32_t end = 0;
    bool hasGraphicControl = false;
  };

  bool WalkFrame(FrameSpan& span);
  std::uint16_t ReadU16(std::uint32_t offset) const;

  GifRecognition m_recognition = GifRecognition::NotGif;
  const unsigned char* m_pBytes = nullptr;  // null unless the head is whole
  std::uint32_t m_nStreamLength = 0;
  std::uint32_t m_nCursor = 0;
  std::uint32_t m_nGlobalTableBytes = 0;
  std::uint16_t m_nScreenWidth = 0;
  std::uint16_t m_nScreenHeight = 0;
};
