#pragma once
// The one text layout of all data files. Readers take a number as ending at a blank, a comma
// or the end of a line and a text as ending at a comma or the end of a line, so files whose
// items are separated by blanks or by commas read alike; lines may be UTF-8 or Windows-1251
// and end in LF or CR LF. Writers write UTF-8 with CR LF.
#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <string>

#include "platform/errors.h"

namespace orv {

// A data file that could not be opened for reading (error 53) or whose bytes did not all reach
// it (error 57: a full disk, a quota, a file-size limit). It carries the file's path, so that a
// handler can say which file failed instead of only that its step did.
class DataFileError : public VbError {
 public:
  DataFileError(int code, const std::string& fullPath);
  const std::string& FullPath() const { return path_; }

 private:
  std::string path_;
};

// Converts a line to UTF-8: kept when it is valid UTF-8, else read as Windows-1251.
std::string LineToUtf8(const std::string& raw);

class DataTextReader {
 public:
  // Opens the file; error 53 (DataFileError) when it cannot be opened.
  explicit DataTextReader(const std::string& fullPath);

  // Next number item; error 62 past the end of the file, 13 when the item is not a number.
  // An empty item reads as 0. The exponent may be written with E or D. A number may stand in
  // double quotes, as a print statement writes a number turned into text and spreadsheets
  // export their fields; what is inside the quotes must then be a number itself.
  double InputNumber();
  // Next text item (a text in double quotes may hold commas).
  std::string InputText();
  // The rest of the current line, or the next whole line.
  std::string LineInput();
  bool Eof();
  // Whether nothing but blanks and blank lines is left; a line with an item becomes the
  // current line, unread. Records follow one another without blank lines: blank lines
  // followed by a line with an item are error 13.
  bool OnlyBlankLinesLeft();

  // A record of a fixed layout is written as one line. It is read from the rest of the
  // current line, or from the next line when the current one is done, and its items may run
  // over line ends; but once its last item is read nothing but blanks may remain on that line,
  // so an item more (or a decimal comma, which makes two) is error 13 instead of the first item
  // of the next record, and an item less takes the next line's first item and leaves one over
  // there. A blank line inside a record is refused, and so is one where it starts (an empty
  // line is still an empty text for InputTextLine). `read` takes the items with InputNumber,
  // InputText and LineInput (the rest of the line the record has reached, even nothing; it
  // never moves on to the next line). Errors the reader raises name the line in their detail.
  template <class Read>
  void InputRecord(Read&& read) {
    BeginRecord();
    try {
      read();
    } catch (...) {
      inRecord_ = false;  // a reader that goes on after the error reads freely again
      throw;
    }
    EndRecord();
  }
  // A record of exactly out.size() numbers, or of one number, or one text item.
  void InputLine(std::span<double> out);
  double InputNumberLine();
  std::string InputTextLine();

  // Byte offset of the next line, for a reader that is at the start of a line (nothing of the
  // current line left unread); -1 otherwise.
  int64_t LinePosition();
  // Goes on reading from a byte offset that starts a line. Error 62 for a negative offset;
  // past the end of the file the next read raises it.
  void SeekLine(int64_t offset);

 private:
  bool EnsureLine();  // makes sure a line with unread content (or at least a line) is current
  bool LineIsBlank() const;
  void SkipBlanks();
  void EndItem();         // skips blanks and one comma after an item
  void EnsureItemLine();  // EnsureLine, or error 62 past the end of the file
  // Makes the line of the next item current: in a record, a line that is done gives way to
  // the next one, which must not be blank.
  void ToItemLine();
  void ToTextLine();  // the same for a text, which may be empty
  void BeginRecord();
  void EndRecord();
  // Raises the error with the line it was met on in the detail.
  [[noreturn]] void Fail(int code, const std::string& what) const;

  std::ifstream in_;
  std::string line_, raw_;
  size_t pos_ = 0;
  bool haveLine_ = false;
  bool inRecord_ = false;
  // Number of the current line, counted from 1 (0 before the first); unknown after a seek,
  // where the errors then say no line.
  int64_t lineNo_ = 0;
  bool lineKnown_ = true;
};

// A text written as one item that InputText takes back as it is: in double quotes when it holds
// a comma or starts with a quote, which would otherwise end it or be taken off; as it is else.
std::string TextItemInFile(const std::string& text);

// Whether the file exists and may not be written: it has no write permission at all (what a
// user who makes a file read-only leaves), or none for this process. The permission bits are
// read as such, so the answer is the same for a process that the system would let write anyway.
bool IsReadOnlyFile(const std::string& fullPath);

// A whole file is written into a temporary file beside it, which replaces the old one on
// Commit, so a failure never leaves it half-written; without Commit the temporary file is
// removed and the old file stays as it was. A read-only old file is refused when the new one
// is to replace it, since the rename would not ask for write permission on it.
class FileReplacement {
 public:
  // Error 76 when the folder does not exist.
  explicit FileReplacement(const std::string& fullPath);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  const std::string& Path() const { return path_; }
  const std::string& TempPath() const { return temp_; }
  // Error 75 when the old file is read-only, 57 when it cannot be replaced.
  void Commit();

 private:
  std::string path_, temp_;
  bool committed_ = false;
};

// Writes a whole data file through a FileReplacement.
class DataTextWriter {
 public:
  // Error 76 when the folder does not exist, 57 when the file cannot be created.
  explicit DataTextWriter(const std::string& fullPath);
  DataTextWriter(const DataTextWriter&) = delete;
  DataTextWriter& operator=(const DataTextWriter&) = delete;

  void PrintLine(const std::string& line);  // error 57 (DataFileError) on a write failure
  // Error 57 (DataFileError) when the lines did not all reach the disk, 75 or 57 when the file
  // cannot be replaced.
  void Commit();

 private:
  FileReplacement file_;
  std::ofstream out_;
};

// Appends one line to a file (creating it), and closes it again, so each record reaches the
// disk at once. A record goes in whole or not at all: when its bytes do not all get in (a full
// disk, a quota, a file-size limit) the file is cut back to what it held before, or removed if
// this append created it, and error 57 (DataFileError) is raised. Error 76 when the folder does
// not exist, 75 when the file is read-only, 57 when the file cannot be opened.
void AppendLine(const std::string& fullPath, const std::string& line);

// How many records have gone to disk so far: lines appended and whole files written.
unsigned long long RecordsWritten();

// Files kept open between handlers are known by a number, as the program's state stores it.
int16_t FreeFile();
// Error 55 when the number is in use, 53 when the file cannot be opened.
void OpenForInput(int16_t fileNo, const std::string& fullPath);
// Error 52 when the number is not open.
DataTextReader& InputFile(int16_t fileNo);
bool IsFileOpen(int16_t fileNo);
// Closing a number that is not open does nothing.
void CloseFile(int16_t fileNo);
void CloseAllFiles();

}  // namespace orv
