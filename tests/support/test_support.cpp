#include "support/test_support.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "core/startup.h"
#include "core/state.h"
#include "platform/events.h"
#include "platform/gui/gui_platform.h"
#include "platform/paths.h"

namespace orv::test {

void InstallTestPlatform() {
  SetMsgBoxHandler([](const MsgCall& call) {
    ADD_FAILURE() << "Unexpected message box: [" << call.title << "] " << call.text;
    return static_cast<int>(vbOK);
  });
}

MessageLog::MessageLog(int reply) : reply_(reply) {
  previous_ = SetMsgBoxHandler([this](const MsgCall& call) {
    calls_.push_back(call);
    return reply_;
  });
}

MessageLog::~MessageLog() { SetMsgBoxHandler(previous_); }

bool MessageLog::Only(const std::string& text, const std::string& title) const {
  return calls_.size() == 1 && calls_[0].text == text && calls_[0].title == title;
}

TempProgramFolder::TempProgramFolder() {
  namespace fs = std::filesystem;
  std::string templ = (fs::temp_directory_path() / "orv-test-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = templ;
  fs::path skeleton = fs::path(ORV_SOURCE_DIR) / "data";
  for (const auto& e : fs::directory_iterator(skeleton))
    if (e.is_directory()) fs::create_directories(fs::path(path_) / e.path().filename());
  previous_ = ProgramFolder();
  SetProgramFolder(path_);
}

TempProgramFolder::~TempProgramFolder() {
  SetProgramFolder(previous_);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempProgramFolder::Write(const std::string& rel, const std::string& bytes) const {
  std::filesystem::path p = std::filesystem::path(path_) / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string TempProgramFolder::Read(const std::string& rel) const {
  std::ifstream in(std::filesystem::path(path_) / rel, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool ShowsNanOrInf(const std::string& text) {
  std::string low;
  for (unsigned char c : text) low += static_cast<char>(std::tolower(c));
  auto letter = [&](size_t i) { return std::isalpha(static_cast<unsigned char>(low[i])) != 0; };
  for (const std::string word : {"nan", "inf", "infinity"})
    for (size_t at = low.find(word); at != std::string::npos; at = low.find(word, at + 1)) {
      const size_t end = at + word.size();
      if (!(at > 0 && letter(at - 1)) && !(end < low.size() && letter(end))) return true;
    }
  return false;
}

std::vector<std::string> PressWithExtremeNumbers(const std::function<QWidget*()>& open,
                                                 const std::function<void()>& close,
                                                 const std::vector<std::string>& onlyBoxes, size_t maxMessages) {
  std::vector<std::string> found;
  auto enabled = [](QWidget* w, auto* kind) {
    std::vector<QString> n;
    for (auto* c : w->findChildren<std::remove_pointer_t<decltype(kind)>*>())
      if (c->isEnabled() && !c->objectName().isEmpty()) n.push_back(c->objectName());
    return n;
  };
  auto shut = [&] {
    close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  QWidget* w = open();
  std::vector<QString> boxes = enabled(w, static_cast<QLineEdit*>(nullptr));
  if (!onlyBoxes.empty()) {
    boxes.clear();
    for (const std::string& b : onlyBoxes) boxes.push_back(QString::fromStdString(b));
  }
  shut();
  for (const QString& box : boxes) {
    for (const char* value : {"1e308", "-1e308", "1e-308"}) {
      w = open();
      for (const QString& button : enabled(w, static_cast<QPushButton*>(nullptr))) {
        QPushButton* b = w->findChild<QPushButton*>(button);
        if (!b || !b->isEnabled() || b->text().contains("Закрыть")) continue;
        // A press may have rewritten the box (a date, a result): the value goes in again.
        w->findChild<QLineEdit*>(box)->setText(value);
        int passes = 0;
        SetDoEventsBackend([&passes] {
          if (++passes >= 3) S.StopFlag = 1;
          return 1;
        });
        MessageLog log;
        b->click();
        SetDoEventsBackend(nullptr);
        const std::string press = box.toStdString() + "=" + value + ", " + button.toStdString() + ": ";
        if (log.count() > maxMessages) found.push_back(press + std::to_string(log.count()) + " messages");
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
          if (ShowsNanOrInf(e->text().toStdString()))
            found.push_back(press + e->objectName().toStdString() + " shows " + e->text().toStdString());
      }
      shut();
    }
  }
  return found;
}

void RestoreGuiPlatform() { InstallGuiPlatform(false); }

void ResetProgramState() {
  ResetState();
  StartupWithoutWindow();
  S.gamma = 6.67259e-11;  // the start window's loading sets it
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string RefDataFile(const std::string& name) {
  const std::string path = std::string(ORV_TEST_DATA) + "/" + name;
  if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("reference data file missing: " + path);
  return path;
}

std::string FileText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

std::vector<std::string> Items(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<std::string>(in), {}};
}

std::string JoinItems(const std::vector<std::string>& items, const std::string& between) {
  std::string line;
  for (size_t i = 0; i < items.size(); ++i) line += (i ? between : "") + items[i];
  return line;
}

std::string DamageLine(const std::string& text, size_t line, LineDamage how) {
  std::vector<std::string> lines = TextLines(text);
  std::vector<std::string> items = Items(lines.at(line));
  switch (how) {
    case LineDamage::ItemMore:
      items.push_back("7");
      break;
    case LineDamage::ItemLess:
      items.pop_back();
      break;
    case LineDamage::DecimalComma:
      items.back() += ",5";
      break;
  }
  lines[line] = JoinItems(items);
  return FileText(lines);
}

std::string ReplaceItem(const std::string& text, size_t line, size_t item, const std::string& value) {
  std::vector<std::string> lines = TextLines(text);
  std::vector<std::string> items = Items(lines.at(line));
  items.at(item) = value;
  lines[line] = JoinItems(items);
  return FileText(lines);
}

std::string ReplaceLine(const std::string& text, size_t line, const std::string& value) {
  std::vector<std::string> lines = TextLines(text);
  lines.at(line) = value;
  return FileText(lines);
}

std::string RemoveLine(const std::string& text, size_t line) {
  std::vector<std::string> lines = TextLines(text);
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
  return FileText(lines);
}

std::string AsCp1251LfFile(const std::string& text, bool crlf) {
  std::string out;
  for (const std::string& line : TextLines(text)) {
    const QString l = QString::fromStdString(line);
    for (QChar c : l) {
      const char16_t u = c.unicode();
      if (u < 0x80)
        out += static_cast<char>(u);
      else if (u >= 0x410 && u <= 0x44F)
        out += static_cast<char>(0xC0 + (u - 0x410));
      else if (u == 0x401)
        out += '\xA8';
      else if (u == 0x451)
        out += '\xB8';
      else if (u == 0x2116)
        out += '\xB9';
      else
        ADD_FAILURE() << "no Windows-1251 letter for U+" << std::hex << static_cast<int>(u);
    }
    out += crlf ? "  \r\n" : " \t\n";
  }
  return out;
}

}  // namespace orv::test
