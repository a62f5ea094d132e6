#include "numerics/result_file.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <iterator>
#include <vector>

#include "numerics/format_pattern.h"
#include "numerics/result_lines.h"
#include "numerics/vb_text.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

std::error_code LastError() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }

bool IsMissingOrBadName(const std::error_code& ec) {
  return ec == std::errc::no_such_file_or_directory || ec == std::errc::invalid_argument ||
         ec == std::errc::filename_too_long || ec == std::errc::bad_file_descriptor;
}

// What another program holding the file, or a folder we may not write in, gives.
bool IsAccessError(const std::error_code& ec) {
  return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
         ec == std::errc::device_or_resource_busy || ec == std::errc::text_file_busy ||
         ec == std::errc::read_only_file_system;
}

// Whether two names reach the same file (links and relative names included).
bool SameFile(const fs::path& a, const fs::path& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  std::error_code ecA, ecB;
  const fs::path ca = fs::weakly_canonical(a, ecA);
  const fs::path cb = fs::weakly_canonical(b, ecB);
  return !ecA && !ecB && ca == cb;
}

}  // namespace

bool ResultFileSystem::exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

std::error_code ResultFileSystem::rename(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return ec;
}

std::error_code ResultFileSystem::remove(const fs::path& p) {
  std::error_code ec;
  if (!fs::remove(p, ec) && !ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
  return ec;
}

std::error_code ResultFileSystem::read(const fs::path& p, Text& bytes) {
  bytes.clear();
  std::error_code ec;
  if (!fs::exists(p, ec)) return ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory);
  errno = 0;
  std::ifstream in(p, std::ios::binary);
  if (!in) return LastError();
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return std::make_error_code(std::errc::io_error);
  return {};
}

std::error_code ResultFileSystem::replace(const fs::path& p, const Text& bytes) {
  fs::path temp = p;
  temp += ".qeltmp";
  {
    errno = 0;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return LastError();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      return std::make_error_code(std::errc::io_error);
    }
  }
  std::error_code ec;
  fs::rename(temp, p, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
  }
  return ec;
}

std::error_code ResultFileSystem::create(const fs::path& p, std::ofstream& out) {
  errno = 0;
  out.open(p, std::ios::binary | std::ios::trunc);
  return out.is_open() ? std::error_code() : LastError();
}

std::error_code ResultFileSystem::modifiedDay(const fs::path& p, double& day) {
  std::error_code ec;
  const fs::file_time_type t = fs::last_write_time(p, ec);
  if (ec) return ec;
  const std::time_t secs = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(t));
  std::tm local{};
  if (localtime_r(&secs, &local) == nullptr) return std::make_error_code(std::errc::invalid_argument);
  day = DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
        (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
  return {};
}

bool IsAttachedWorkbook(const LibraryState& state, const fs::path& p) { return SameFile(p, state.attachedWorkbook); }

ResultFileOutput::ResultFileOutput(UserPort& port, const LibraryState& state, ResultFileSystem* files)
    : port_(port), state_(state), files_(files != nullptr ? *files : ownFiles_) {}

bool ResultFileOutput::open(const Text& fileName, bool askWhenInUse) {
  close();
  const fs::path path = ResultPath(fileName);
  if (SameFile(path, state_.attachedWorkbook)) {
    port_.messageBox("The result file " + fileName + " is the workbook the program reads: nothing is written to it.",
                     Text(), MsgButtons::OK, MsgIcon::Critical);
    return false;
  }
  std::error_code ec = files_.create(path, out_);
  if (ec && IsAccessError(ec) && askWhenInUse) {
    const MsgAnswer a =
        port_.messageBox("The file " + fileName + " seems to be open. It should be closed now. Then you click on OK.",
                         "File open", MsgButtons::OKCancel, MsgIcon::None);
    if (a == MsgAnswer::OK) ec = files_.create(path, out_);
  }
  return !ec && out_.is_open();
}

void ResultFileOutput::write(const Text& bytes) {
  if (out_.is_open()) out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ResultFileOutput::close() {
  if (out_.is_open()) out_.close();
}

ResultFileOpenClose::ResultFileOpenClose(UserPort& port, const LibraryState& state, ResultFileSystem* files)
    : port_(port), state_(state), files_(files != nullptr ? *files : ownFiles_) {}

ResultFileOpenClose::~ResultFileOpenClose() = default;

// Runs one file step. A missing file or a bad name passes (the caller goes
// on); a file held elsewhere asks the person, and Retry runs the step again;
// anything else, or Abort or Ignore, stops the call.
template <class Op>
ResultFileOpenClose::Outcome ResultFileOpenClose::step(Op op) {
  for (;;) {
    const std::error_code ec = op();
    if (!ec) return Outcome::Done;
    if (IsMissingOrBadName(ec)) return Outcome::Skipped;
    if (!IsAccessError(ec)) return Outcome::Stop;
    const MsgAnswer a = port_.messageBox("Error file " + name_ + " is maybe open, please close it and Retry", Text(),
                                         MsgButtons::AbortRetryIgnore, MsgIcon::None);
    if (a != MsgAnswer::Retry) return Outcome::Stop;
  }
}

void ResultFileOpenClose::command(const Text& command, const Text& fileName, Long lineLimit) {
  const Text c = UTrim(command);
  if (c == "OPEN")
    open(fileName, lineLimit);
  else if (c == "CLOSE")
    close(lineLimit);
}

// A run that ended between open and close left its earlier content in the
// "previous" file: put it back under the file's own lines before anything
// is moved aside again, so no history is overwritten.
bool ResultFileOpenClose::foldLeftover() {
  if (!files_.exists(previous_)) return true;
  Text current, leftover;
  if (step([&] { return files_.read(path_, current); }) == Outcome::Stop) return false;
  if (step([&] { return files_.read(previous_, leftover); }) != Outcome::Done) return false;
  Text merged;
  for (const Text& line : SplitResultLines(current)) merged += line + kCrLf;
  for (const Text& line : SplitResultLines(leftover)) merged += line + kCrLf;
  if (step([&] { return files_.replace(path_, merged); }) != Outcome::Done) return false;
  return step([&] { return files_.remove(previous_); }) != Outcome::Stop;
}

void ResultFileOpenClose::open(const Text& fileName, Long lineLimit) {
  if (out_.is_open()) out_.close();
  name_ = fileName;
  path_ = ResultPath(fileName);
  previous_ = ResultPath(fileName + "previous");
  lineLimit_ = lineLimit;

  // The workbook itself would be renamed aside and truncated.
  refused_ = SameFile(path_, state_.attachedWorkbook) || SameFile(previous_, state_.attachedWorkbook);
  if (refused_) {
    port_.messageBox("The result file " + fileName + " is the workbook the program reads: nothing is written to it.",
                     Text(), MsgButtons::OK, MsgIcon::Critical);
    return;
  }
  if (!foldLeftover()) return;
  const Outcome moved = step([&] { return files_.rename(path_, previous_); });
  if (moved == Outcome::Stop) return;  // a missing file simply has no earlier content
  step([&] { return files_.create(path_, out_); });
}

void ResultFileOpenClose::close(Long lineLimit) {
  if (lineLimit > 0) lineLimit_ = lineLimit;
  if (out_.is_open()) out_.close();
  if (refused_) return;

  Text earlier;
  // No "previous" file: the file had no earlier content.
  if (step([&] { return files_.read(previous_, earlier); }) != Outcome::Done) return;

  Text merged;
  if (step([&] { return files_.read(path_, merged); }) == Outcome::Stop) return;
  Long copied = 0;
  for (const Text& line : SplitResultLines(earlier)) {
    if (lineLimit_ > 0 && copied == lineLimit_) break;
    merged += line + kCrLf;
    ++copied;
  }
  if (step([&] { return files_.replace(path_, merged); }) != Outcome::Done) return;
  step([&] { return files_.remove(previous_); });
}

void ResultFileOpenClose::write(const Text& bytes) {
  if (out_.is_open()) out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ResultFileOpenClose::writeLine(const Text& line) { write(line + kCrLf); }

Text UserFolder(const Text& path) { return path; }

}  // namespace qel
