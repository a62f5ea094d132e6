/*
 * Implements WorkbookLayer: it chooses the workbook file, reads it through the replaceable
 * reader_, keeps it as current_ keyed by path and FileChangeStamp, and hands out ExcelApplication
 * objects over it. Attach picks opened_ first, then, unless Decline was called, the environment's
 * or the settings' file. It drops a settings file that is gone and, when asked, skips a file whose
 * refusal still matches its stamp. It reads again only when the path or stamp differs. Failures
 * fill attachFailure_ and throw CannotAttachError, while goneTold_ and lastFailure_ keep repeated
 * warnings out of the log. Open, Decline, RememberAsLast and Close change this state between
 * attachments.
 */
#include "workbook/workbook_layer.h"

#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

#include "numerics/vb_text.h"
#include "workbook/calc_helper.h"
#include "workbook/calc_helper_notice.h"
#include "workbook/workbook_file.h"

namespace qel {

std::optional<std::filesystem::path> LocateWorkbookFile(const std::optional<std::string>& fromEnvironment,
                                                        SettingsStore& settings) {
  // An empty environment value counts as unset and falls through to the settings.
  if (fromEnvironment && !fromEnvironment->empty()) return std::filesystem::path(*fromEnvironment);
  const std::string last = settings.GetPathSetting(kLastWorkbookSection, kLastWorkbookKey);
  if (!last.empty()) return std::filesystem::path(last);
  return std::nullopt;
}

std::optional<std::string> WorkbookLayer::ProcessEnvironment() {
  if (const char* v = std::getenv(kWorkbookEnvironmentVariable)) return std::string(v);
  return std::nullopt;
}

Text FileChangeStamp(const std::filesystem::path& file) {
  struct stat st {};
  // A file stat cannot see gets an empty stamp, and two empty stamps compare equal in Attach.
  if (::stat(file.c_str(), &st) != 0) return Text();
  // Joins modification seconds and nanoseconds, size, and device:inode, for example
  // "12.5/2048/3:7"; a rewrite of equal size still changes the time part.
  return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "/" +
         std::to_string(st.st_size) + "/" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// The default reader gives LoadWorkbookFile a default control: no stop, default calculation
// settings.
WorkbookLayer::WorkbookLayer(SettingsStore& settings, UserPort& port, EnvironmentLookup environment)
    : settings_(settings),
      port_(port),
      environment_(std::move(environment)),
      reader_([](const std::filesystem::path& file) { return LoadWorkbookFile(file); }) {}

// Mirrors the choice Attach makes, but does not test whether a settings file still exists.
std::optional<std::filesystem::path> WorkbookLayer::FileToRead() const {
  if (opened_) return opened_;
  if (declined_) return std::nullopt;
  return LocateWorkbookFile(environment_(), settings_);
}

// Open clears declined_ again; until then Attach finds no file.
void WorkbookLayer::Decline() {
  opened_.reset();
  declined_ = true;
  current_.reset();
}

ExcelApplication WorkbookLayer::Attach(RefusedFile refused) {
  // Asked once per attachment, so both the choice and namedByEnvironment see the same value.
  const std::optional<std::string> fromEnvironment = environment_();
  const bool namedByEnvironment = fromEnvironment && !fromEnvironment->empty();
  std::optional<std::filesystem::path> file;
  std::string gone;
  if (opened_) {
    file = opened_;
  } else if (!declined_) {
    file = LocateWorkbookFile(fromEnvironment, settings_);
    // The settings' last workbook whose file is gone leaves none open; a
    // file the environment names is read, and its failure told.
    std::error_code ec;
    // Only a settings path is tested. An environment or opened path goes to the reader so its
    // failure is told. An exists error through ec counts as gone.
    if (file && !namedByEnvironment && !std::filesystem::exists(*file, ec)) {
      gone = "the workbook last opened, " + file->string() + ", is gone: ";
      // Said once: the person is asked for a range or a workbook instead.
      if (goneTold_ != *file) {
        goneTold_ = *file;
        port_.prependWarning(ToCp1252("The workbook last opened, " + file->string() +
                                      ", is gone: open a workbook or press \"Run Demo\"."));
      }
      file.reset();
    }
  }
  // True only when no file is left here; a file that fails to read later leaves it false.
  noWorkbookOpen_ = !file;
  if (!file) {
    current_.reset();
    // For example "no workbook named: set QELOMBIX_WORKBOOK or open one".
    attachFailure_ = (gone.empty() ? std::string("no workbook named: ") : gone) + "set " +
                     kWorkbookEnvironmentVariable + " or open one";
    throw CannotAttachError();
  }
  // Taken before the read, so a save during the read gives a new stamp and the next attachment
  // reads again.
  const Text stamp = FileChangeStamp(*file);
  // Only LeaveUntilChanged consults the refusal; the default ReadAgain retries a refused file even
  // when its stamp is the same.
  if (refused == RefusedFile::LeaveUntilChanged && refusal_ && refusal_->file == *file && refusal_->stamp == stamp) {
    current_.reset();
    attachFailure_ = refusal_->reason;
    throw CannotAttachError();
  }
  // The held book is reused only for the same path and the same stamp.
  if (current_ == nullptr || current_->model.file != *file || current_->changeStamp != stamp) {
    try {
      auto book = std::make_shared<OpenWorkbook>();
      // reader_ may be one set through SetFileReader; exceptions other than WorkbookFileError pass
      // through and leave current_ as it was.
      book->model = reader_(*file);
      book->changeStamp = stamp;
      // What the reader left out is said once per reading of the file.
      for (const std::string& w : book->model.warnings) port_.prependWholeWarning("_" + w);
      // A helper that could not run leaves every formula of the file at an
      // error value until the person mends it: told in a box, once per read.
      if (!book->model.calcHelperNotRun.empty())
        port_.messageBox(CalcHelperNotRunMessage(*file, book->model.calcHelperNotRun, ExecutableFolder()),
                         kCalcHelperNotRunTitle, MsgButtons::OK, MsgIcon::Exclamation);
      // A successful read clears the refusal and both failure texts, so a later failure with the
      // same text is logged again.
      current_ = std::move(book);
      refusal_.reset();
      lastFailure_.clear();
      attachFailure_.clear();
    } catch (const WorkbookFileError& e) {
      current_.reset();
      attachFailure_ = e.what();
      // The refusal keeps the stamp of this attempt; the watch skips the file until its stamp
      // changes.
      refusal_ = Refusal{*file, stamp, e.what()};
      // Attachment is retried by the watch; the reason is logged once.
      if (lastFailure_ != e.what()) {
        lastFailure_ = e.what();
        port_.prependWarning("_" + ToCp1252(e.what()));
      }
      throw CannotAttachError();
    }
  }
  const Text decimal = port_.localeSeparators().decimal;
  // Only the first character of the locale's decimal separator is passed; an empty one gives '.'.
  return ExcelApplication(this, current_, decimal.empty() ? '.' : decimal[0]);
}

void WorkbookLayer::RememberAsLast() {
  if (current_ == nullptr) return;
  std::error_code ec;
  // A relative path is made absolute against the current directory now; if that fails nothing is
  // saved.
  std::filesystem::path file = std::filesystem::absolute(current_->model.file, ec);
  if (ec) return;
  const std::string path = file.lexically_normal().string();
  // Written only when it differs, so repeated calls leave the settings alone.
  if (settings_.GetPathSetting(kLastWorkbookSection, kLastWorkbookKey) != path)
    settings_.SavePathSetting(kLastWorkbookSection, kLastWorkbookKey, path);
}

void WorkbookLayer::Close(const std::shared_ptr<OpenWorkbook>& book) {
  // Only the book still held is forgotten; a book replaced by a re-read leaves current_ as it is.
  if (current_ == book) current_.reset();
}

}  // namespace qel
