#pragma once
// A workbook file read on a thread of its own while the GUI thread goes on
// with the window's events: it repaints, its timers fire, and what the
// person starts meanwhile meets the run's flag and starts no second read.
// Nothing of the read talks to the person: its warnings and its refusal are
// told by the link on the GUI thread once it has ended.
#include <QString>
#include <filesystem>

#include "workbook/workbook_layer.h"

namespace qel::app {

// Runs read(file) on a worker thread and the application's events on the
// calling thread until it ends; gives its workbook or throws what it threw.
WorkbookModel ReadWhileEventsRun(const WorkbookFileReader& read, const std::filesystem::path& file);

// What the status bar says while the file is read.
QString ReadingWorkbookText(const std::filesystem::path& file);

}  // namespace qel::app
