#include "core/session/run_log.h"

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

Path PreviousLogPath(const Path& path) {
  const std::size_t name = path.find_last_of(u"\\/");
  const std::size_t dot = path.find_last_of(u'.');
  const bool hasExtension = dot != Path::npos && (name == Path::npos || dot > name + 1);
  return hasExtension ? path.substr(0, dot) + u".1" + path.substr(dot) : path + u".1";
}

std::u16string MessageLogLine(std::u16string_view kind, std::u16string_view text, bool shown) {
  return std::u16string(kind) + (shown ? u": " : u" (not shown): ") + std::u16string(text);
}

RunLog::RunLog(FileSystem& files) : files_(files) {}

void RunLog::Conceal(std::u16string secret) {
  if (secret.empty()) return;
  const std::lock_guard lock(lock_);
  secrets_.push_back(std::move(secret));
}

std::string RunLog::Line(std::u16string_view text) const {
  std::u16string line(text);
  for (const std::u16string& secret : secrets_) {
    for (std::size_t at = line.find(secret); at != std::u16string::npos;
         at = line.find(secret, at + 3)) {
      line.replace(at, secret.size(), u"***");
    }
  }
  return Utf16ToUtf8(Printable(line));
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
  // When the previous log cannot be kept, it stays where it is and is overwritten.
  if (files_.Exists(path)) static_cast<void>(files_.Replace(path, PreviousLogPath(path)));
  Result<std::unique_ptr<File>> file = files_.Create(path);
  if (file) {
    file_ = std::move(*file);
    WriteToFile(std::string(kUtf8Mark) + pending_);
  } else {
    failed_ = true;
  }
  pending_.clear();
  return !failed_;
}

void RunLog::WriteToFile(const std::string& bytes) {
  const Result<std::size_t> written = file_->Write(bytes.data(), bytes.size());
  if (written && *written == bytes.size()) return;
  failed_ = true;
  file_.reset();
}

}  // namespace vi
