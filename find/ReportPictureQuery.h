// The pictures a report started from the Find windows prints, read through a query of its own on
// the inventory's database so the report never moves a cursor the windows rely on.
#pragma once

#include "engine/client/TffQuery.h"
#include "reports/ReportPictures.h"

namespace find {

class ReportPictureQuery {
 public:
  ReportPictureQuery() {
    query_.SetDatabaseName("dbInventory");
    query_.SetSessionName("sInventory");
  }
  reports::ReportPictures* Pictures() { return &pictures_; }
  void Close() { query_.Close(); }

 private:
  ff::TffQuery query_;
  reports::ImagesQueryPictures pictures_{query_};
};

}  // namespace find
