// The texts the printing layer shows, exactly as the user sees them.
#pragma once

#include <QString>

#include "platform/MessageService.h"

namespace reports {

// These are narrow literals that ShowMessage decodes as UTF-8, so a letter outside ASCII must be
// stored here in that encoding.
inline constexpr const char* kMsgAlreadyPrinting = "Already printing... Please try again later!";
inline constexpr const char* kMsgUserAbort = "User abort or other error!";
inline constexpr const char* kMsgPrintingCompleted = "Printing Completed!";
inline constexpr const char* kMsgQueryLabels = "Query Error Finding Labels.";
inline constexpr const char* kMsgErrorCreatingReport = "Error creating report";
inline constexpr const char* kMsgCannotOpenInventory = "Error, Cannot open Inventory table.";
inline constexpr const char* kMsgErrorOpeningForReport = "Error Opening Database for report";
// Shown when the query for a record's pictures fails; a record that simply has no picture gives no
// message.
inline constexpr const char* kMsgQueryImage = "Query Error Finding Image.";

inline constexpr const char* kQuestionTitle = "Are You Sure?";
// The line break is part of the text and splits the question over two lines.
inline constexpr const char* kAskIncludePictures =
    "This Inventory includes a Picture.\nDo Wish to include the pictures in the report?";
inline constexpr const char* kAskPrintAllRecords =
    "You have requested to print a report\nlisting all records in this Inventory.  Are you sure?";

inline constexpr const char* kAbortWindowCaption = "Printing";
// In a Qt button text the ampersand is not shown as such: it underlines the C and makes Alt+C the
// shortcut.
inline constexpr const char* kAbortWindowCancel = "&Cancel";

// Shows one of the texts above through the program's message service.
inline void ShowMessage(const char* text) { platform::Messages().ShowMessage(QString::fromUtf8(text)); }

}  // namespace reports
