// quillery-tool picture thumb IN OUT.jpg --width W --height H [--tile]
// quillery-tool picture info IN
//
// thumb writes the JPEG CreateThumb makes for a picture file (with --tile, the found-pictures
// variant); info prints the picture's upright width and height, or why it cannot be decoded.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/PictureDecoder.h"
#include "imaging/PictureKind.h"
#include "imaging/PictureLoading.h"
#include "imaging/Thumbnail.h"
#include "tools/ToolCommand.h"

namespace {

// Joins the messages with single spaces and puts the detail last in brackets: messages "A" and "B"
// with detail "C" print as "A B (C)".
int FailWith(const imaging::PictureResult& result) {
  std::string text;
  for (const std::string& message : result.messages) text += (text.empty() ? "" : " ") + message;
  if (!result.detail.empty()) text += " (" + result.detail + ")";
  return tool::Fail(text);
}

std::string NotDecodedText(const std::string& extension) {
  return "\"" + extension + "\" pictures are not decoded; their thumbnail is plain white";
}

// True only when the whole text is a number. std::stoi stops at the first character it can't use,
// so "12px" gives 12 with used at 2 of 4 characters and is refused; text with no leading number,
// or one too large for an int, throws and is refused too.
bool ParseSize(const std::string& text, int& value) {
  try {
    size_t used = 0;
    value = std::stoi(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

// Options and file names may come in any order; of the two plain words, the first is the picture
// read and the second the JPEG written.
int Thumb(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  int width = 0, height = 0;
  bool haveWidth = false, haveHeight = false;
  imaging::ThumbFit fit = imaging::ThumbFit::kLetterbox;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--tile") {
      fit = imaging::ThumbFit::kTile;
    } else if ((args[i] == "--width" || args[i] == "--height") && i + 1 < args.size()) {
      // Both references are picked before ++i moves on to the value, while args[i] is still the
      // option's name. An option that is the last word has no value, so it skips this branch and
      // ends as an unknown option.
      bool& have = args[i] == "--width" ? haveWidth : haveHeight;
      int& value = args[i] == "--width" ? width : height;
      if (!ParseSize(args[++i], value)) return tool::Fail("not a number: " + args[i]);
      have = true;
    } else if (args[i].rfind("--", 0) == 0) {
      return tool::Fail("unknown option " + args[i]);
    } else {
      files.push_back(args[i]);
    }
  }
  // The flags, not the numbers, tell whether a size was given, so a typed 0 is not mistaken for a
  // missing option.
  if (files.size() != 2 || !haveWidth || !haveHeight) {
    return tool::Fail("usage: picture thumb IN OUT.jpg --width W --height H [--tile]");
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!imaging::ReadPictureFile(files[0], bytes, error)) return tool::Fail(error);
  imaging::PictureTarget target(width, height);
  imaging::PictureResult result =
      imaging::CreateThumb(bytes, target, width, height, imaging::LoadingExtension(files[0]), imaging::kWhite, fit);
  if (!result) return FailWith(result);
  // Opened only after the thumbnail has been made, because opening empties an existing file; a
  // picture that fails to load or convert leaves the old output as it was.
  std::ofstream out(files[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(target.Jpeg().data()), static_cast<std::streamsize>(target.Jpeg().size()));
  // A failed open or write leaves the stream in a failed state, and flush pushes out what is still
  // buffered, so this one test covers all three.
  if (!out.flush()) return tool::Fail("cannot write " + files[1]);
  // A kind that is never decoded still gets its (plain white) thumbnail, as in the program; say so.
  const std::string extension = imaging::LoadingExtension(files[0]);
  if (imaging::KindOfExtension(extension) == imaging::PictureKind::kNone)
    std::fprintf(stderr, "quillery-tool: %s\n", NotDecodedText(extension).c_str());
  return 0;
}

int Info(const std::vector<std::string>& args) {
  if (args.size() != 1) return tool::Fail("usage: picture info IN");
  std::vector<uint8_t> bytes;
  std::string error;
  if (!imaging::ReadPictureFile(args[0], bytes, error)) return tool::Fail(error);
  const std::string extension = imaging::LoadingExtension(args[0]);
  const imaging::PictureKind kind = imaging::KindOfExtension(extension);
  // Unlike thumb, which writes its white picture and succeeds with a note, info has no size to
  // print for such a kind and fails.
  if (kind == imaging::PictureKind::kNone) return tool::Fail(NotDecodedText(extension));
  imaging::PictureSize size;
  if (!imaging::ReadPictureSize(kind, bytes.data(), bytes.size(), size, error)) {
    // Wrapped in a PictureResult so that the reader's error is printed through FailWith, as a
    // thumb failure is.
    return FailWith(
        imaging::PictureResult::Failed(imaging::PictureFailure::kDecode, imaging::kMsgThumbNotDecoded, error));
  }
  std::printf("%d x %d\n", size.width, size.height);
  return 0;
}

int Picture(const std::vector<std::string>& args) {
  return tool::RunSubcommand(args, {{"thumb", Thumb}, {"info", Info}},
                             "picture thumb IN OUT.jpg --width W --height H [--tile] | picture info IN");
}

// Constructing this object is what adds the command to the tool's table; nothing else refers to
// it.
const tool::CommandRegistrar registrar("picture",
                                       "  picture thumb IN OUT.jpg --width W --height H [--tile]\n  picture info IN",
                                       Picture);

}  // namespace
