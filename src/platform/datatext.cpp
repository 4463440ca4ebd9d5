#include "platform/datatext.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/numtext.h"

namespace orv {

namespace {

bool IsValidUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  // Plain ASCII, eight bytes at a time (data files are mostly digits and blanks).
  for (uint64_t w; i + 8 <= n; i += 8) {
    std::memcpy(&w, s.data() + i, 8);
    if (w & 0x8080808080808080ull) break;
  }
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    for (int k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    if (len == 2 && c < 0xC2) return false;
    i += len;
  }
  return true;
}

// Unicode code points of Windows-1251 bytes 0x80..0xFF.
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    // 0xC0..0xFF: А..я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B,
    0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439,
    0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A number item: empty reads as 0; the exponent may be written with E or D.
bool ParseFileNumber(std::string_view tok, double& out) {
  if (tok.empty()) {
    out = 0;
    return true;
  }
  char small[48];
  std::string large;
  char* item = small;
  if (tok.size() > sizeof small) {
    large.resize(tok.size());
    item = large.data();
  }
  for (size_t i = 0; i < tok.size(); ++i) item[i] = tok[i] == 'D' || tok[i] == 'd' ? 'e' : tok[i];
  return DecimalValue({item, tok.size()}, out);
}

std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

unsigned long long recordsWritten = 0;

void RequireFolder(const std::string& path) {
  std::string folder = FolderOf(path);
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) Raise(kErrPathNotFound, path);
}

// Writes all the bytes, going on after a write that took only part of them; false when a write
// takes none (a full disk, a quota, a file-size limit) or fails.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (!(n < 0 && errno == EINTR))
      return false;
  }
  return true;
}

std::string Cp1251ToUtf8(const std::string& raw) {
  std::string out;
  out.reserve(raw.size() * 2);
  for (char ch : raw) {
    unsigned char c = static_cast<unsigned char>(ch);
    AppendUtf8(out, c < 0x80 ? c : kCp1251High[c - 0x80]);
  }
  return out;
}

}  // namespace

DataFileError::DataFileError(int code, const std::string& fullPath)
    : VbError(code, ErrorMessage(code, fullPath)), path_(fullPath) {}

std::string LineToUtf8(const std::string& raw) { return IsValidUtf8(raw) ? raw : Cp1251ToUtf8(raw); }

DataTextReader::DataTextReader(const std::string& fullPath) {
  std::error_code ec;
  if (std::filesystem::is_directory(fullPath, ec)) throw DataFileError(kErrFileNotFound, fullPath);
  in_.open(fullPath, std::ios::binary);
  if (!in_) throw DataFileError(kErrFileNotFound, fullPath);
}

bool DataTextReader::EnsureLine() {
  if (haveLine_) return true;
  // The raw line is read into the buffer of the line before, which is kept to save an
  // allocation per line.
  std::string& raw = raw_;
  if (!std::getline(in_, raw)) return false;
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  if (IsValidUtf8(raw))
    line_.swap(raw);
  else
    line_ = Cp1251ToUtf8(raw);
  pos_ = 0;
  haveLine_ = true;
  ++lineNo_;
  return true;
}

bool DataTextReader::LineIsBlank() const { return line_.find_first_not_of(" \t") == std::string::npos; }

void DataTextReader::Fail(int code, const std::string& what) const {
  if (!lineKnown_) Raise(code, what);
  Raise(code, "line " + std::to_string(lineNo_) + ": " + what);
}

void DataTextReader::SkipBlanks() {
  while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
}

void DataTextReader::EndItem() {
  SkipBlanks();
  if (pos_ < line_.size() && line_[pos_] == ',') ++pos_;
  // An item that ends its line finishes the line, so the next item starts on the next one.
  if (pos_ >= line_.size()) haveLine_ = false;
}

void DataTextReader::EnsureItemLine() {
  if (!EnsureLine())
    Fail(kErrInputPastEnd, inRecord_ ? "the record runs past the end of the file" : "past the end of the file");
}

void DataTextReader::ToItemLine() {
  for (;;) {
    EnsureItemLine();
    SkipBlanks();
    if (pos_ < line_.size()) return;
    // In a record the line is a fresh one here (one whose items are read is left at once).
    if (inRecord_) Fail(kErrInputPastEnd, "a blank line in a record");
    haveLine_ = false;  // an empty rest of line: the item starts on the next line
  }
}

void DataTextReader::ToTextLine() {
  const bool next = !haveLine_;
  EnsureItemLine();
  // A text may be empty, so an empty line may start a record, but not go on with one.
  if (inRecord_ && next && LineIsBlank()) Fail(kErrInputPastEnd, "a blank line in a record");
}

double DataTextReader::InputNumber() {
  ToItemLine();
  const size_t start = pos_;
  std::string_view tok;
  bool quoteJunk = false;
  if (line_[pos_] == '"') {
    // The inside of the quotes, without the blanks a number turned into text may start with.
    const size_t close = line_.find('"', pos_ + 1);
    size_t from = pos_ + 1, to = close == std::string::npos ? line_.size() : close;
    pos_ = close == std::string::npos ? line_.size() : close + 1;
    quoteJunk = close == std::string::npos || (pos_ < line_.size() && !IsBlank(line_[pos_]) && line_[pos_] != ',');
    while (pos_ < line_.size() && !IsBlank(line_[pos_]) && line_[pos_] != ',') ++pos_;
    while (from < to && IsBlank(line_[from])) ++from;
    while (to > from && IsBlank(line_[to - 1])) --to;
    tok = std::string_view(line_.data() + from, to - from);
  } else {
    while (pos_ < line_.size() && !IsBlank(line_[pos_]) && line_[pos_] != ',') ++pos_;
    tok = std::string_view(line_.data() + start, pos_ - start);
  }
  // The item stays in line_ while the line is current: EndItem only moves on within it.
  const size_t end = pos_;
  EndItem();
  double v = 0;
  if (quoteJunk || !ParseFileNumber(tok, v))
    Fail(kErrTypeMismatch, line_.substr(start, end - start) + " is not a number");
  return v;
}

std::string DataTextReader::InputText() {
  ToTextLine();
  SkipBlanks();
  std::string text;
  if (pos_ < line_.size() && line_[pos_] == '"') {
    size_t close = line_.find('"', pos_ + 1);
    if (close == std::string::npos) close = line_.size();
    text = line_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = std::min(close + 1, line_.size());
    while (pos_ < line_.size() && line_[pos_] != ',') ++pos_;
  } else {
    size_t start = pos_;
    while (pos_ < line_.size() && line_[pos_] != ',') ++pos_;
    text = line_.substr(start, pos_ - start);
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
  }
  EndItem();
  return text;
}

std::string DataTextReader::LineInput() {
  if (inRecord_ && !haveLine_) return {};
  if (!EnsureLine()) Fail(kErrInputPastEnd, "past the end of the file");
  std::string rest = line_.substr(std::min(pos_, line_.size()));
  haveLine_ = false;
  return rest;
}

int64_t DataTextReader::LinePosition() {
  if (haveLine_ && pos_ < line_.size()) return -1;
  haveLine_ = false;
  const std::streamoff at = in_.tellg();
  return at < 0 ? -1 : static_cast<int64_t>(at);
}

void DataTextReader::SeekLine(int64_t offset) {
  haveLine_ = false;
  in_.clear();
  if (offset < 0 || !in_.seekg(static_cast<std::streamoff>(offset)))
    Fail(kErrInputPastEnd, "no such place in the file");
  lineKnown_ = false;
}

bool DataTextReader::Eof() {
  if (haveLine_ && pos_ < line_.size()) return false;
  if (haveLine_) haveLine_ = false;
  return in_.peek() == std::char_traits<char>::eof();
}

bool DataTextReader::OnlyBlankLinesLeft() {
  bool blank = false;
  for (;;) {
    const bool fresh = !haveLine_;
    if (!EnsureLine()) return true;
    SkipBlanks();
    if (pos_ < line_.size()) {
      if (blank) Fail(kErrTypeMismatch, "a blank line before this one, between records");
      return false;
    }
    blank = blank || fresh;
    haveLine_ = false;
  }
}

void DataTextReader::BeginRecord() {
  if (haveLine_) SkipBlanks();
  if (haveLine_ && pos_ >= line_.size()) haveLine_ = false;
  if (!EnsureLine()) Fail(kErrInputPastEnd, "past the end of the file");
  inRecord_ = true;
}

void DataTextReader::EndRecord() {
  inRecord_ = false;
  if (!haveLine_) return;
  SkipBlanks();
  haveLine_ = false;
  if (pos_ < line_.size()) Fail(kErrTypeMismatch, "the record's line holds more items");
}

void DataTextReader::InputLine(std::span<double> out) {
  InputRecord([&] {
    for (double& v : out) v = InputNumber();
  });
}

double DataTextReader::InputNumberLine() {
  double v[1];
  InputLine(v);
  return v[0];
}

std::string DataTextReader::InputTextLine() {
  std::string text;
  InputRecord([&] { text = InputText(); });
  return text;
}

std::string TextItemInFile(const std::string& text) {
  if (text.find(',') == std::string::npos && (text.empty() || text.front() != '"')) return text;
  return '"' + text + '"';
}

bool IsReadOnlyFile(const std::string& fullPath) {
  struct stat st;
  if (::stat(fullPath.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::access(fullPath.c_str(), W_OK) != 0;
}

FileReplacement::FileReplacement(const std::string& fullPath) : path_(fullPath), temp_(fullPath + ".tmp~") {
  RequireFolder(fullPath);
}

FileReplacement::~FileReplacement() {
  if (committed_) return;
  std::error_code ec;
  std::filesystem::remove(temp_, ec);
}

void FileReplacement::Commit() {
  if (IsReadOnlyFile(path_)) Raise(kErrPathFileAccess, path_);
  std::error_code ec;
  std::filesystem::rename(temp_, path_, ec);
  if (ec) throw DataFileError(kErrDeviceIo, path_);
  committed_ = true;
  ++recordsWritten;
}

DataTextWriter::DataTextWriter(const std::string& fullPath) : file_(fullPath) {
  out_.open(file_.TempPath(), std::ios::binary | std::ios::trunc);
  // (A disk without room may refuse the new file itself: said of the file, as a short write.)
  if (!out_) throw DataFileError(kErrDeviceIo, fullPath);
}

void DataTextWriter::PrintLine(const std::string& line) {
  out_ << line << "\r\n";
  if (!out_) throw DataFileError(kErrDeviceIo, file_.Path());
}

void DataTextWriter::Commit() {
  out_.flush();
  out_.close();
  if (out_.fail()) throw DataFileError(kErrDeviceIo, file_.Path());
  file_.Commit();
}

void AppendLine(const std::string& fullPath, const std::string& line) {
  RequireFolder(fullPath);
  if (IsReadOnlyFile(fullPath)) Raise(kErrPathFileAccess, fullPath);
  struct stat st;
  const bool existed = ::stat(fullPath.c_str(), &st) == 0;
  const int fd = ::open(fullPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw DataFileError(kErrDeviceIo, fullPath);
  // The size the record starts at, taken from the open file: what a failed record is cut back to.
  const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
  bool whole = before >= 0 && WriteAll(fd, line + "\r\n");
  if (::close(fd) != 0) whole = false;
  if (!whole) {
    // What got in of the record is taken out again: the file ends with its last whole record.
    const int undone = !existed ? ::unlink(fullPath.c_str()) : before >= 0 ? ::truncate(fullPath.c_str(), before) : 0;
    static_cast<void>(undone);  // the run stops on the error below either way
    throw DataFileError(kErrDeviceIo, fullPath);
  }
  ++recordsWritten;
}

unsigned long long RecordsWritten() { return recordsWritten; }

namespace {
std::map<int16_t, std::unique_ptr<DataTextReader>>& OpenFiles() {
  static std::map<int16_t, std::unique_ptr<DataTextReader>> files;
  return files;
}
}  // namespace

int16_t FreeFile() {
  for (int16_t n = 1; n < 512; ++n)
    if (!OpenFiles().count(n)) return n;
  Raise(kErrBadFileNumber, "too many files");
}

void OpenForInput(int16_t fileNo, const std::string& fullPath) {
  if (OpenFiles().count(fileNo)) Raise(kErrFileAlreadyOpen);
  OpenFiles()[fileNo] = std::make_unique<DataTextReader>(fullPath);
}

DataTextReader& InputFile(int16_t fileNo) {
  auto it = OpenFiles().find(fileNo);
  if (it == OpenFiles().end()) Raise(kErrBadFileNumber);
  return *it->second;
}

bool IsFileOpen(int16_t fileNo) { return OpenFiles().count(fileNo) != 0; }
void CloseFile(int16_t fileNo) { OpenFiles().erase(fileNo); }
void CloseAllFiles() { OpenFiles().clear(); }

}  // namespace orv
