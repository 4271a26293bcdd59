/*
 * Decodes JPEG data to an upright RGB picture and encodes RGB pictures to JPEG in a growing
 * vector. libjpeg reports fatal errors through a callback that must not return, so RunDecode and
 * RunEncode set a jump target first and the callbacks jump back to it. Their state lives in work
 * structs owned by DecodeJpeg and EncodeJpeg, which destroy the libjpeg object on success and
 * failure alike. The error text is kept in the same struct and so survives the jump.
 */
#include "imaging/JpegCodec.h"

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

#include "imaging/ExifOrientation.h"

namespace imaging {

namespace {

// More scans than any real progressive file has; a hostile file with thousands of tiny scans would
// otherwise re-run the whole picture's output for each one.
constexpr int kMaxScans = 500;
// Added to four bytes per allowed pixel to cap libjpeg's memory: a limit of 1,000,000 pixels gives
// 4,000,000 + 16,777,216 bytes.
constexpr uint64_t kCoefficientSlackBytes = 16u << 20;

// pub must stay the first member: libjpeg hands back a pointer to it, which the callbacks cast to
// the whole struct.
struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ExitOnError(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, manager->message);
  std::longjmp(manager->jump, 1);
}

// A file that ends early is a failure, not a picture half grey; other warnings about corrupt data
// leave libjpeg to carry on as it sees fit.
void OnMessage(j_common_ptr cinfo, int level) {
  // Negative levels are warnings; zero and up are trace messages.
  if (level >= 0 || cinfo->err->msg_code != JWRN_JPEG_EOF) return;
  // Only the closing marker missing after every row was read is forgiven.
  if (cinfo->is_decompressor) {
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    // output_height is still 0 before decompression starts, so an early end in the headers is not
    // taken for a finished picture.
    if (dinfo->output_height > 0 && dinfo->output_scanline >= dinfo->output_height) return;
  }
  ExitOnError(cinfo);
}

struct ScanLimit {
  jpeg_progress_mgr pub;
};

// libjpeg calls this as its progress monitor while it works, which allows a stop in the middle of
// a long call. The jump value 2 is treated like 1, as the setjmp side tests only for nonzero.
void CheckScanCount(j_common_ptr cinfo) {
  if (cinfo->is_decompressor) {
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > kMaxScans) {
      std::snprintf(reinterpret_cast<ErrorManager*>(cinfo->err)->message, JMSG_LENGTH_MAX, "more than %d scans",
                    kMaxScans);
      std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 2);
    }
  }
}

// Everything a decode owns that has a destructor lives here, outside the function that calls
// setjmp, so a longjmp never skips a destructor.
struct DecodeWork {
  // Zeroed so that jpeg_destroy_decompress finds a null memory manager and does nothing if
  // creation itself failed.
  jpeg_decompress_struct cinfo{};
  ErrorManager errors{};
  ScanLimit progress{};
  std::vector<uint8_t> cmykRow;
  RgbImage pixels;
  int orientation = 1;
  PictureSize upright;
};

// Adobe files store CMYK inverted, with 255 meaning no ink; other files are flipped to that form
// first. Each channel is then scaled by black: c = 200 and k = 128 give 200 * 128 / 255 = 100.
void ConvertCmykRow(const uint8_t* cmyk, uint8_t* rgb, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    rgb[0] = static_cast<uint8_t>(c * k / 255);
    rgb[1] = static_cast<uint8_t>(m * k / 255);
    rgb[2] = static_cast<uint8_t>(y * k / 255);
  }
}

bool RunDecode(DecodeWork& work, const uint8_t* data, size_t size, const SizeWanted& wanted,
               const DecodeLimits& limits) {
  jpeg_decompress_struct& cinfo = work.cinfo;
  cinfo.err = jpeg_std_error(&work.errors.pub);
  work.errors.pub.error_exit = ExitOnError;
  work.errors.pub.emit_message = OnMessage;
  // Has to come before the first libjpeg call that can fail, or ExitOnError would jump to a target
  // never set.
  if (setjmp(work.errors.jump) != 0) return false;

  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = static_cast<long>(limits.maxPixels * 4 + kCoefficientSlackBytes);
  work.progress.pub.progress_monitor = CheckScanCount;
  // Set after jpeg_create_decompress, which clears the struct apart from a few fields.
  cinfo.progress = &work.progress.pub;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  // Must precede jpeg_read_header, which otherwise skips APP1 markers without keeping them.
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);

  // Checked before jpeg_start_decompress, which allocates the working buffers for the picture.
  if (!SizeWithinLimit(cinfo.image_width, cinfo.image_height, limits.maxPixels)) {
    std::snprintf(work.errors.message, JMSG_LENGTH_MAX, "picture of %u x %u pixels is beyond the limit",
                  cinfo.image_width, cinfo.image_height);
    return false;
  }
  for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker == JPEG_APP0 + 1) {
      work.orientation = ExifOrientationOf(marker->data, marker->data_length);
      // APP1 also carries other data such as XMP, which yields 1, so the search goes on to the
      // next marker.
      if (work.orientation != 1) break;
    }
  }
  const bool swap = OrientationSwapsSides(work.orientation);
  const int storedW = static_cast<int>(cinfo.image_width);
  const int storedH = static_cast<int>(cinfo.image_height);
  work.upright = swap ? PictureSize{storedH, storedW} : PictureSize{storedW, storedH};

  int numerator = 8;
  if (wanted) {
    PictureSize want = wanted(work.upright);
    // The caller answers in upright sides, while libjpeg scales the stored ones.
    if (swap) std::swap(want.width, want.height);
    numerator = JpegScaleFor(storedW, storedH, want.width, want.height);
  }
  cinfo.scale_num = static_cast<unsigned>(numerator);
  cinfo.scale_denom = 8;
  // libjpeg turns YCCK into CMYK but neither of them into RGB, so that last step is done row by
  // row below.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&cinfo);

  const int outW = static_cast<int>(cinfo.output_width);
  const int outH = static_cast<int>(cinfo.output_height);
  if (!work.pixels.Allocate(outW, outH, kWhite, limits.maxPixels)) {
    std::snprintf(work.errors.message, JMSG_LENGTH_MAX, "no memory for %d x %d pixels", outW, outH);
    return false;
  }
  if (cmyk) work.cmykRow.resize(static_cast<size_t>(outW) * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW row = cmyk ? work.cmykRow.data() : work.pixels.Row(y);
    // A call that delivers no row leaves output_scanline where it was, and the loop would never
    // end.
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
      std::snprintf(work.errors.message, JMSG_LENGTH_MAX, "no scanline read");
      return false;
    }
    if (cmyk) ConvertCmykRow(work.cmykRow.data(), work.pixels.Row(y), outW, cinfo.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

struct EncodeWork {
  jpeg_compress_struct cinfo{};
  ErrorManager errors{};
  jpeg_destination_mgr destination{};
  std::vector<uint8_t>* out = nullptr;
  static constexpr size_t kChunk = 16384;
};

EncodeWork* WorkOf(j_compress_ptr cinfo) { return reinterpret_cast<EncodeWork*>(cinfo->client_data); }

void StartDestination(j_compress_ptr cinfo) {
  EncodeWork* work = WorkOf(cinfo);
  work->out->resize(EncodeWork::kChunk);
  work->destination.next_output_byte = work->out->data();
  work->destination.free_in_buffer = work->out->size();
}

boolean GrowDestination(j_compress_ptr cinfo) {
  EncodeWork* work = WorkOf(cinfo);
  // libjpeg calls this only when the buffer is full, so its whole size counts as used. Growing can
  // move the vector, hence the fresh pointer: from 16384 to 32768 bytes, writing resumes at 16384
  // with 16384 free.
  size_t used = work->out->size();
  work->out->resize(used * 2);
  work->destination.next_output_byte = work->out->data() + used;
  work->destination.free_in_buffer = work->out->size() - used;
  return TRUE;
}

void FinishDestination(j_compress_ptr cinfo) {
  EncodeWork* work = WorkOf(cinfo);
  // Cuts off the unused tail: 32768 bytes with 12768 free leave a file of 20000.
  work->out->resize(work->out->size() - work->destination.free_in_buffer);
}

bool RunEncode(EncodeWork& work, const RgbImage& image, int quality) {
  jpeg_compress_struct& cinfo = work.cinfo;
  cinfo.err = jpeg_std_error(&work.errors.pub);
  work.errors.pub.error_exit = ExitOnError;
  if (setjmp(work.errors.jump) != 0) return false;
  jpeg_create_compress(&cinfo);
  cinfo.client_data = &work;
  work.destination.init_destination = StartDestination;
  work.destination.empty_output_buffer = GrowDestination;
  work.destination.term_destination = FinishDestination;
  cinfo.dest = &work.destination;
  cinfo.image_width = static_cast<JDIMENSION>(image.Width());
  cinfo.image_height = static_cast<JDIMENSION>(image.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space and would overwrite the quality tables, so this call
  // stands between the two.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(image.Row(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  return true;
}

}  // namespace

int JpegScaleFor(int width, int height, int wantWidth, int wantHeight) {
  for (int numerator = 1; numerator < 8; ++numerator) {
    // libjpeg rounds scaled sides up.
    int64_t scaledW = (int64_t{width} * numerator + 7) / 8;
    // A 4000 x 3000 picture wanted at 500 x 375 gives 1, and at 501 x 375 gives 2. A size larger
    // than the picture ends at 8, since nothing is enlarged.
    int64_t scaledH = (int64_t{height} * numerator + 7) / 8;
    if (scaledW >= wantWidth && scaledH >= wantHeight) return numerator;
  }
  return 8;
}

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedPicture& out, std::string& error, const SizeWanted& wanted,
                const DecodeLimits& limits) {
  DecodeWork work;
  bool ok = RunDecode(work, data, size, wanted, limits);
  jpeg_destroy_decompress(&work.cinfo);
  if (!ok) {
    error = std::string("JPEG: ") + work.errors.message;
    return false;
  }
  if (!ApplyOrientation(work.pixels, work.orientation)) {
    error = "JPEG: no memory to turn the picture upright";
    return false;
  }
  out.image = std::move(work.pixels);
  // The full upright size, even when the image itself was decoded at a smaller scale.
  out.size = work.upright;
  return true;
}

bool EncodeJpeg(const RgbImage& image, std::vector<uint8_t>& out, int quality) {
  if (image.Empty()) return false;
  EncodeWork work;
  work.out = &out;
  bool ok = RunEncode(work, image, quality);
  jpeg_destroy_compress(&work.cinfo);
  // Drops the partly written data a failed run leaves behind.
  if (!ok) out.clear();
  return ok;
}

}  // namespace imaging
