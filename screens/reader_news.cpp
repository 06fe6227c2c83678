#include "screens/reader_news.h"

#include <cctype>

namespace tavrix::screens {

namespace {

// kOperatorTexts as they are said, in their order.
constexpr std::array<std::string_view, kOperatorTexts.size()> kOperatorWords = {"plus", "minus", "times", "divided by"};

// The text without the blanks at its ends, each run of blanks within it
// made one space.
std::string Simplified(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// A menu's name: its title without the access key's mark and the key in
// brackets after it. "Option(&O)" is "Option".
std::string MenuName(std::string_view title) {
  std::string name;
  for (const char c : title.substr(0, title.find('('))) {
    if (c != '&') name += c;
  }
  return name;
}

// The key that opens a menu: Alt with the letter after the title's single
// '&' ("&&" shows an ampersand). "Option(&O)" is "Alt+O".
std::string AccessKey(std::string_view title) {
  for (std::size_t at = title.find('&'); at != std::string_view::npos && at + 1 < title.size();
       at = title.find('&', at + 2)) {
    if (title[at + 1] != '&') return "Alt+" + std::string(1, static_cast<char>(std::toupper(title[at + 1])));
  }
  return {};
}

}  // namespace

DrawnQuiz Drawing(const Quiz& quiz) {
  DrawnQuiz d;
  for (std::int16_t i = 1; i <= kRowCount; ++i) d.rows[static_cast<std::size_t>(i - 1)] = quiz.Row(i);
  d.score = quiz.lblComment;
  return d;
}

ReaderNews WhatReadersHear(const DrawnQuiz& before, const DrawnQuiz& now, bool screenShown) {
  ReaderNews news;
  bool anyResult = false;
  bool anyBox = false;
  for (std::int16_t i = 1; i <= kRowCount; ++i) {
    const std::optional<QuestionRow>& was = before.rows[static_cast<std::size_t>(i - 1)];
    const QuestionRow r = now.rows[static_cast<std::size_t>(i - 1)].value_or(QuestionRow{});
    anyResult |= !r.message.empty();
    anyBox |= r.answerShown;
    // A row that finishes is announced, in the row the player is still in.
    const bool hadResult = was.has_value() && !was->message.empty();
    if (screenShown && !hadResult && !r.message.empty()) {
      news.announcements.push_back({ReaderNews::Announcement::Kind::RowResult, i, r.message});
    }
    // A box drawn for the first time has nothing to change; a hidden one is
    // nothing to a screen reader, and rows cleared all at once make fewer
    // events (a screen reader drops announcements when events come in
    // floods).
    if (!was.has_value() || !r.answerShown) continue;
    const bool reshown = !was->answerShown;
    if (reshown || was->num1 != r.num1 || was->opcode != r.opcode || was->num2 != r.num2) news.renamed.push_back(i);
    if (reshown || was->message != r.message) news.redescribed.push_back(i);
  }
  news.withdrawLast = !anyResult;
  // The score is told as it appears; once the quiz is over and cleared, what
  // is left to use is told.
  if (screenShown && now.score.shown && !before.score.shown) {
    news.announcements.push_back({ReaderNews::Announcement::Kind::Score, 0, now.score.caption});
  }
  if (screenShown && before.score.shown && !now.score.shown && !anyBox) {
    news.announcements.push_back({ReaderNews::Announcement::Kind::MenusLeft, 0, {}});
  }
  return news;
}

std::string SpokenQuestion(const QuestionRow& row) {
  std::string op = Simplified(row.opcode);
  for (std::size_t k = 0; k < kOperatorTexts.size(); ++k) {
    if (op == Simplified(kOperatorTexts[k])) {
      op = kOperatorWords[k];
      break;
    }
  }
  std::string said;
  for (const std::string& word : {Simplified(row.num1), op, Simplified(row.num2)}) {
    if (word.empty()) continue;
    if (!said.empty()) said += ' ';
    said += word;
  }
  return said;
}

std::string MenusLeftSentence(std::span<const MenuTitle> menus) {
  std::string said;
  for (const MenuTitle& m : menus) {
    if (!m.enabled) continue;
    if (!said.empty()) said += "; ";
    said += MenuName(m.title) + ", " + AccessKey(m.title);
  }
  return "Menus: " + said + ".";
}

}  // namespace tavrix::screens
