// Draws played metafiles with QPainter: the rasterizer the picture core calls for ".EMF" and
// ".WMF" pictures. Installed by InstallQtMetafileRenderer (the program does so at start; any
// code that links the Qt picture bridge gets it installed as well).
#pragma once

#include <string>

#include "imaging/Metafile.h"

namespace imaging {

bool RasterizeMetafileWithQt(const MetafilePicture& picture, RgbImage& out, std::string& error);

void InstallQtMetafileRenderer();

}  // namespace imaging
