/*
 * Decodes the first frame of a GIF held in memory, or reports only its size. Both entry points go
 * through AtFirstFrame, which opens the stream, steps over extensions while noting the transparent
 * index, and hands the open file to a callback at the first image record. giflib reads strictly
 * forward, so each record must be consumed in full before the next is asked for.
 */
#include "imaging/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace imaging {

namespace {

struct MemoryInput {
  const uint8_t* data;
  size_t size;
  size_t position;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
  auto* input = static_cast<MemoryInput*>(gif->UserData);
  if (length <= 0) return 0;
  // position never passes size, so the subtraction cannot wrap. At the end of the data the count
  // falls short of length, which giflib reports as a read error.
  size_t count = std::min(static_cast<size_t>(length), input->size - input->position);
  std::memcpy(buffer, input->data + input->position, count);
  input->position += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

std::string GiflibError(const char* what, int code) {
  // giflib returns null for a code it does not know, and a null pointer must not reach
  // std::string.
  const char* text = GifErrorString(code);
  return std::string("GIF: ") + what + ": " + (text != nullptr ? text : "unknown error");
}

// Skips an extension block chain, remembering the transparent colour of a graphics control block.
bool ReadExtension(GifFileType* gif, int& transparent, std::string& error) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
    error = GiflibError("extension", gif->Error);
    return false;
  }
  // The block starts with its own length byte, so the payload begins at block + 1. If it does not
  // parse as a control block, the earlier transparent index stays.
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
    GraphicsControlBlock control;
    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
  }
  // The chain must be drained to its null end, or the next record type would be read from the
  // middle of it.
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
      error = GiflibError("extension", gif->Error);
      return false;
    }
  }
  return true;
}

bool ReadFirstFrame(GifFileType* gif, int transparent, RgbImage& out, std::string& error, const DecodeLimits& limits) {
  if (DGifGetImageDesc(gif) == GIF_ERROR) {
    error = GiflibError("image descriptor", gif->Error);
    return false;
  }
  const GifImageDesc& desc = gif->Image;
  // A frame's own colour table takes precedence over the one shared by the file.
  const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  if (colours == nullptr || colours->Colors == nullptr) {
    error = "GIF: no colour table";
    return false;
  }
  // The frame is checked apart from the screen, because it sets the length of the line buffer and
  // may be larger than the screen.
  if (!SizeWithinLimit(desc.Width, desc.Height, limits.maxPixels)) {
    error = "GIF: frame size out of range";
    return false;
  }
  // A screen of zero size (seen in the wild) is taken to be the frame's extent.
  int64_t screenW = gif->SWidth > 0 ? gif->SWidth : int64_t{desc.Left} + desc.Width;
  int64_t screenH = gif->SHeight > 0 ? gif->SHeight : int64_t{desc.Top} + desc.Height;
  if (!SizeWithinLimit(screenW, screenH, limits.maxPixels) ||
      !out.Allocate(static_cast<int>(screenW), static_cast<int>(screenH), kWhite, limits.maxPixels)) {
    error = "GIF: screen size out of range";
    return false;
  }
  std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
  // Interlaced frames arrive in four passes: rows 0, 8, 16...; 4, 12...; 2, 6...; 1, 3...
  static constexpr int kStart[] = {0, 4, 2, 1};
  // With 10 rows the passes give 0, 8; then 4; then 2, 6; then 1, 3, 5, 7, 9, so each row comes
  // once.
  static constexpr int kStep[] = {8, 8, 4, 2};
  const int passes = desc.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = desc.Interlace ? kStart[pass] : 0;
    const int step = desc.Interlace ? kStep[pass] : 1;
    for (int row = start; row < desc.Height; row += step) {
      if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) {
        error = GiflibError("picture data", gif->Error);
        return false;
      }
      const int64_t y = int64_t{desc.Top} + row;
      // Tested only after the line was read: a row off the screen still takes up data that has to
      // be consumed.
      if (y < 0 || y >= out.Height()) continue;
      for (int x = 0; x < desc.Width; ++x) {
        const int64_t px = int64_t{desc.Left} + x;
        const int index = line[static_cast<size_t>(x)];
        // transparent is NO_TRANSPARENT_COLOR (-1) when no control block set it, which no index
        // equals. Skipped pixels keep the white that Allocate was given.
        if (px < 0 || px >= out.Width() || index == transparent) continue;
        // An index past the table is drawn black rather than read out of bounds.
        GifColorType c = index < colours->ColorCount ? colours->Colors[index] : GifColorType{0, 0, 0};
        out.SetPixel(static_cast<int>(px), static_cast<int>(y), {c.Red, c.Green, c.Blue});
      }
    }
  }
  return true;
}

// Opens the stream and walks to the first frame, which frame (gif, transparent colour) reads.
template <typename Frame>
bool AtFirstFrame(const uint8_t* data, size_t size, std::string& error, Frame&& frame) {
  // Declared before the handle so that it outlives it: giflib keeps a pointer to it for its reads.
  MemoryInput input{data, size, 0};
  int openError = 0;
  GifHandle gif(DGifOpen(&input, ReadFromMemory, &openError));
  if (!gif) {
    error = GiflibError("header", openError);
    return false;
  }
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) {
      error = GiflibError("record", gif->Error);
      return false;
    }
    switch (record) {
      case IMAGE_DESC_RECORD_TYPE:
        // The callback runs while the handle is open; the file is closed once it returns, so
        // nothing of gif may be kept.
        return frame(gif.get(), transparent);
      case EXTENSION_RECORD_TYPE:
        if (!ReadExtension(gif.get(), transparent, error)) return false;
        break;
      case TERMINATE_RECORD_TYPE:
        error = "GIF: no picture in the file";
        return false;
      default:
        error = "GIF: unknown record";
        return false;
    }
  }
}

}  // namespace

bool DecodeGif(const uint8_t* data, size_t size, RgbImage& out, std::string& error, const DecodeLimits& limits) {
  return AtFirstFrame(data, size, error, [&](GifFileType* gif, int transparent) {
    return ReadFirstFrame(gif, transparent, out, error, limits);
  });
}

bool ReadGifSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height, std::string& error) {
  return AtFirstFrame(data, size, error, [&](GifFileType* gif, int) {
    // The descriptor has to be read first, since the fallback below needs the frame's position and
    // sides. No pixel limit applies here, so DecodeGif may still refuse a size reported by this
    // function.
    if (DGifGetImageDesc(gif) == GIF_ERROR) {
      error = GiflibError("image descriptor", gif->Error);
      return false;
    }
    // As the decoder draws it: the logical screen, or the frame's extent when the screen has none.
    width = gif->SWidth > 0 ? gif->SWidth : int64_t{gif->Image.Left} + gif->Image.Width;
    height = gif->SHeight > 0 ? gif->SHeight : int64_t{gif->Image.Top} + gif->Image.Height;
    return true;
  });
}

}  // namespace imaging
