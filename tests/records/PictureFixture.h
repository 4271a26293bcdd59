// The record form of the "Pottery" inventory (which has a picture element) with what picture
// tests need: photos made in code, the picture panel clicked as a person clicks it, and the
// Images table and folder read back.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "designer/InventoryPictureP.h"
#include "imaging/JpegCodec.h"
#include "imaging/RgbImage.h"
#include "records/PicturePanel.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/records/RecordFormFixture.h"
#include "tests/support/PersonInput.h"

namespace records::testing {

struct ImagesRow {
  int id = 0;
  int secID = 0;
  std::string graphicType;
  std::string thumbnail;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class PictureFixture : public RecordFormFixture {
 protected:
  static constexpr imaging::Rgb kRed{200, 30, 30};
  static constexpr imaging::Rgb kBlue{20, 40, 190};

  // A JPEG photo of one colour, written under the test's photos folder.
  std::string Photo(const std::string& name, int width = 400, int height = 300, imaging::Rgb colour = kRed) {
    imaging::RgbImage image;
    image.Allocate(width, height, colour);
    return root.Write("photos/" + name, fixtures::MakeJpeg(image));
  }
  std::string File(const std::string& name, const std::string& bytes) { return root.Write("photos/" + name, bytes); }

  PicturePanel& Panel() { return windows->Pictures().Panel(); }
  FormPictures& Pictures() { return windows->Pictures(); }

  void Click(QPushButton& button) { testsupport::ClickOnPage(Panel(), button); }
  // "Add" with the file chosen in the open-picture dialog.
  void AddThroughPanel(const std::string& path) {
    messages->QueueFile(QString::fromStdString(path));
    Click(Panel().btnAddImage);
  }

  std::vector<ImagesRow> ImagesRows() {
    ff::TffTable& table = Data().fftImages;
    table.SetIndexName("ImageID");
    table.Open();
    std::vector<ImagesRow> rows;
    for (table.First(); !table.Eof(); table.Next()) {
      rows.push_back({table.FieldByName("ID").AsInteger(), table.FieldByName("SecID").AsInteger(),
                      table.FieldByName("GraphicType").AsString(), table.FieldByName("Thumbnail").AsString()});
    }
    table.Close();
    return rows;
  }
  std::vector<std::pair<int, int>> ImagesKeys() {
    std::vector<std::pair<int, int>> keys;
    for (const ImagesRow& row : ImagesRows()) keys.emplace_back(row.id, row.secID);
    return keys;
  }
  std::string Images() { return Form().ImagesFolder(); }
  std::vector<std::string> ImageFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Images())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The picture display as it is on screen.
  QImage Display() { return Form().PictureElement()->grab().toImage().convertToFormat(QImage::Format_RGB888); }
  static imaging::RgbImage DecodeJpeg(const std::string& jpeg) {
    imaging::DecodedPicture decoded;
    std::string error;
    imaging::DecodeJpeg(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), decoded, error);
    return std::move(decoded.image);
  }

  // Close to a colour, as a JPEG keeps it.
  static bool Near(imaging::Rgb pixel, imaging::Rgb colour, int tolerance = 24) {
    return fixtures::Difference(pixel, colour) <= tolerance;
  }
  static bool Near(QRgb pixel, imaging::Rgb colour, int tolerance = 24) {
    return Near(imaging::Rgb{static_cast<uint8_t>(qRed(pixel)), static_cast<uint8_t>(qGreen(pixel)),
                             static_cast<uint8_t>(qBlue(pixel))},
                colour, tolerance);
  }
};

}  // namespace records::testing
