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

Path NumberedLogPath(const Path& path, int number) {
  const std::size_t name = path.find_last_of(u"\\/");
  const std::size_t dot = path.find_last_of(u'.');
  const bool hasExtension = dot != Path::npos && (name == Path::npos || dot > name + 1);
  const std::u16string tag = u"." + Decimal(number);
  return hasExtension ? path.substr(0, dot) + tag + path.substr(dot) : path + tag;
}

std::u16string MessageLogLine(std::u16string_view kind, std::u16string_view text, bool shown) {
  return std::u16string(kind) + (shown ? u": " : u" (not shown): ") + std::u16string(text);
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
  const Path target = LogPathBeside(path);
  Result<std::unique_ptr<File>> file = InstallerError(u"Jeder Name ist schon vergeben.");
  if (target.empty()) {
    // Every name belongs to another program's file.
  } else if (files_.Exists(target)) {
    // When the previous log cannot be kept, it is overwritten.
    const Path previous = PreviousLogPath(target);
    if (FreeForLog(previous)) static_cast<void>(files_.Replace(target, previous));
    file = files_.Create(target);
  } else {
    file = files_.CreateNew(target);
  }
  if (file) {
    file_ = std::move(*file);
    WriteToFile(std::string(kUtf8Mark) + pending_);
  } else {
    failed_ = true;
  }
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
  // The first line: the time ("yyyy-mm-dd hh:nn:ss  "), then the heading.
  const std::string heading = Utf16ToUtf8(kLogHeading);
  const std::size_t size = kUtf8Mark.size() + 21 + heading.size();
  std::string head;
  return files_.ReadAtMost(path, size, head) == ReadResult::Ok && head.size() == size &&
         head.starts_with(kUtf8Mark) && head.ends_with(heading);
}

void RunLog::WriteToFile(const std::string& bytes) {
  const Result<std::size_t> written = file_->Write(bytes.data(), bytes.size());
  if (written && *written == bytes.size()) return;
  failed_ = true;
  file_.reset();
}

}  // namespace vi
