#include "imaging/QtPicture.h"

#include <cstring>

#include "imaging/QtMetafile.h"
#include "platform/MessageService.h"

namespace imaging {

namespace {

// Every window that shows pictures comes through this bridge, so metafiles are drawn wherever it
// is linked in.
const bool metafileRendererInstalled = (InstallQtMetafileRenderer(), true);

}  // namespace

QImage ToQImage(const RgbImage& image) {
  if (image.Empty()) return {};
  QImage out(image.Width(), image.Height(), QImage::Format_RGB888);
  for (int y = 0; y < image.Height(); ++y) std::memcpy(out.scanLine(y), image.Row(y), image.Stride());
  return out;
}

bool ShowPictureMessages(const PictureResult& result) {
  for (const std::string& message : result.messages) {
    platform::Messages().ShowMessage(QString::fromStdString(message));
  }
  return result.ok;
}

}  // namespace imaging
