#pragma once
// Stands in for the running spreadsheet application: attaching finds the
// workbook file (the file named by QELOMBIX_WORKBOOK, else the one opened in
// this session, else the one last opened as the settings keep it, while it
// still exists), reads it once and keeps it in memory,
// reading it again when the file has been saved since. It also holds the
// clipboard that a range's Copy fills and the link reads right after.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "numerics/settings_store.h"
#include "numerics/user_port.h"
#include "workbook/automation.h"
#include "workbook/sheet_model.h"
#include "workbook/workbook_session.h"

namespace qel {

// Where the program records the workbook file last opened (a UTF-8 path).
inline constexpr const char* kLastWorkbookSection = "UseQel";
inline constexpr const char* kLastWorkbookKey = "LastWorkbook";

// The environment variable naming the workbook file.
inline constexpr const char* kWorkbookEnvironmentVariable = "QELOMBIX_WORKBOOK";

// The workbook file to attach to: the environment's choice (a UTF-8 path,
// ignored when empty), else the settings' last workbook, else none.
std::optional<std::filesystem::path> LocateWorkbookFile(const std::optional<std::string>& fromEnvironment,
                                                        SettingsStore& settings);

// Reads a workbook file into memory (LoadWorkbookFile). The program runs it
// on a thread of its own: it touches nothing but the file and what it returns.
using WorkbookFileReader = std::function<WorkbookModel(const std::filesystem::path&)>;

// What an attachment does with a file that was refused and has not changed
// since: the link's read reads it again (the person asked for it), the
// change watch leaves it until it is saved anew.
enum class RefusedFile { ReadAgain, LeaveUntilChanged };

class WorkbookLayer final : public WorkbookSession {
 public:
  // Gives the value of the environment variable, if set.
  using EnvironmentLookup = std::function<std::optional<std::string>()>;
  static std::optional<std::string> ProcessEnvironment();

  WorkbookLayer(SettingsStore& settings, UserPort& port, EnvironmentLookup environment = ProcessEnvironment);

  // The running application with its workbook. Raises the cannot-attach
  // error when there is no workbook file or it cannot be read (the reason
  // goes to the warning log once).
  ExcelApplication Attach(RefusedFile refused = RefusedFile::ReadAgain);

  // The file the next attachment reads, as far as it can be told before:
  // the one opened in the session, else the one the environment names,
  // else the settings' last one.
  std::optional<std::filesystem::path> FileToRead() const;

  // Replaces how the file is read (the program reads it off its GUI thread).
  void SetFileReader(WorkbookFileReader reader) { reader_ = std::move(reader); }

  // Why the last attachment failed, for the person (UTF-8): the file and
  // what is wrong with it, or that no workbook is named.
  const std::string& AttachFailure() const { return attachFailure_; }
  // The last attachment failed because no workbook is open: none named by
  // the environment, none opened in this session, and the settings' last
  // one is not set or its file is gone.
  bool NoWorkbookOpen() const { return noWorkbookOpen_; }

  // Opens a workbook file for the rest of the session, in place of the one
  // the environment named at start; the next attachment reads it.
  void Open(const std::filesystem::path& file) {
    opened_ = file;
    declined_ = false;
  }

  // The person gave up the workbook that could not be read: until one is
  // opened, no workbook is open, whatever the environment or the settings
  // name.
  void Decline();

  // The workbook held was read without a fault: the settings remember its
  // file (absolute) for the next start.
  void RememberAsLast();

  // The file of the workbook held, empty when none.
  std::filesystem::path AttachedFile() const {
    return current_ != nullptr ? current_->model.file : std::filesystem::path();
  }

  const Text& Clipboard() const { return clipboard_; }
  void SetClipboard(Text text) override { clipboard_ = std::move(text); }

  // Forgets the workbook held (the application was told to quit).
  void Close(const std::shared_ptr<OpenWorkbook>& book) override;

 private:
  SettingsStore& settings_;
  UserPort& port_;
  EnvironmentLookup environment_;
  WorkbookFileReader reader_;
  std::shared_ptr<OpenWorkbook> current_;
  // The file last refused, its stamp then and why.
  struct Refusal {
    std::filesystem::path file;
    Text stamp;
    std::string reason;
  };
  std::optional<Refusal> refusal_;
  std::optional<std::filesystem::path> opened_;
  bool declined_ = false;
  bool noWorkbookOpen_ = false;
  // The settings' last workbook found gone, told once.
  std::filesystem::path goneTold_;
  Text clipboard_;
  std::string lastFailure_;
  std::string attachFailure_;
};

// The stamp that changes whenever the file is written or replaced: its
// modification time, size and inode; empty when the file cannot be seen.
Text FileChangeStamp(const std::filesystem::path& file);

}  // namespace qel
