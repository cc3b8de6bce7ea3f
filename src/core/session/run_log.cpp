#include "core/session/run_log.h"

#include <algorithm>

#include "core/text/convert.h"

namespace vi {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// `value` in decimal with exactly `width` digits (at most 4), zero-padded.
void AppendDigits(std::string& out, int value, int width) {
  char digits[4];
  for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
  out.append(digits, static_cast<std::size_t>(width));
}

// "yyyy-mm-dd hh:nn:ss  ", without printf: the program carries no formatted output.
std::string TimeStamp(const LocalTime& t) {
  std::string stamp;
  AppendDigits(stamp, t.year, 4);
  for (const auto& [separator, value] :
       {std::pair{'-', t.month}, {'-', t.day}, {' ', t.hour}, {':', t.minute}, {':', t.second}}) {
    stamp.push_back(separator);
    AppendDigits(stamp, value, 2);
  }
  return stamp + "  ";
}

// Control characters (the log list's drawing codes among them) would garble a text file.
std::u16string Printable(std::u16string_view text) {
  std::u16string printable;
  for (const char16_t c : text) {
    if (c >= 0x20 || c == u'\t') printable.push_back(c);
  }
  return printable;
}

}  // namespace

Path DefaultLogPath(const Path& folder) {
  Path path = folder;
  if (!path.empty() && path.back() != u'\\') path += u'\\';
  return path + u"VeltranoInst.log";
}

Path NumberedLogPath(const Path& path, int number) {
  const std::size_t name = path.find_last_of(u"\\/");
  const std::size_t dot = path.find_last_of(u'.');
  const bool hasExtension = dot != Path::npos && (name == Path::npos || dot > name + 1);
  Path numbered = path;
  numbered.insert(hasExtension ? dot : path.size(), {u'.', static_cast<char16_t>(u'0' + number)});
  return numbered;
}

std::u16string MessageLogLine(std::u16string_view kind, std::u16string_view text, bool shown) {
  return std::u16string(kind) + (shown ? u": " : " (not shown): "_w) + std::u16string(text);
}

RunLog::RunLog(FileSystem& files) : files_(files) {}

void RunLog::Conceal(std::u16string secret) {
  secret = Printable(secret);
  if (secret.empty()) return;
  const std::lock_guard lock(lock_);
  secrets_.push_back(std::move(secret));
}

// The secrets are masked once the characters that could split them are gone.
std::string RunLog::Line(std::u16string_view text) const {
  std::u16string line = Printable(text);
  for (const std::u16string& secret : secrets_) {
    for (std::size_t at = line.find(secret); at != std::u16string::npos;
         at = line.find(secret, at + 3)) {
      line.replace(at, secret.size(), u"***");
    }
  }
  return Utf16ToUtf8(line);
}

void RunLog::Write(std::u16string_view text) {
  const std::lock_guard lock(lock_);
  if (failed_) return;
  const std::string stamp = TimeStamp(files_.Now());
  std::string bytes;
  std::size_t start = 0;
  do {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view part = text.substr(start, end - start);
    if (part.ends_with(u'\r')) part.remove_suffix(1);
    bytes += stamp + Line(part) + "\r\n";
    start = end + 1;
  } while (start < text.size());
  if (file_) {
    WriteToFile(bytes);
  } else {
    pending_ += bytes;
  }
}

bool RunLog::Open(const Path& path) {
  const std::lock_guard lock(lock_);
  // Empty when every name belongs to another program's file.
  const Path target = LogPathBeside(path);
  if (!target.empty()) {
    // A log of ours is overwritten when it cannot be kept; any other file is never touched.
    const bool ours = files_.Exists(target);
    const Path previous = PreviousLogPath(target);
    if (ours && FreeForLog(previous)) static_cast<void>(files_.Replace(target, previous));
    Result<std::unique_ptr<File>> file = ours ? files_.Create(target) : files_.CreateNew(target);
    if (file) file_ = std::move(*file);
  }
  failed_ = file_ == nullptr;
  if (file_) WriteToFile(std::string(kUtf8Mark) + pending_);
  pending_.clear();
  return !failed_;
}

Path RunLog::LogPathBeside(const Path& path) {
  constexpr int kLastBeside = 9;
  if (FreeForLog(path)) return path;
  for (int number = 2; number <= kLastBeside; ++number) {
    Path beside = NumberedLogPath(path, number);
    if (FreeForLog(beside)) return beside;
  }
  return {};
}

bool RunLog::FreeForLog(const Path& path) {
  if (!files_.Exists(path)) return true;
  // The first line: the time ("yyyy-mm-dd hh:nn:ss  "), then the heading, all ASCII.
  const std::size_t at = kUtf8Mark.size() + 21;
  std::string head;
  if (files_.ReadAtMost(path, at + kLogHeading.size(), head) != ReadResult::Ok ||
      head.size() != at + kLogHeading.size() || !head.starts_with(kUtf8Mark)) {
    return false;
  }
  return std::equal(kLogHeading.begin(), kLogHeading.end(), head.begin() + at);
}

void RunLog::WriteToFile(const std::string& bytes) {
  const Result<std::size_t> written = file_->Write(bytes.data(), bytes.size());
  if (written && *written == bytes.size()) return;
  failed_ = true;
  file_.reset();
}

}  // namespace vi
