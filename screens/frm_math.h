// frmMath: the quiz screen. Ten question rows, the score line and the menu
// bar. The window holds no quiz logic: it shows the quiz records, reports the
// player's menu choices as signals and its answer boxes' keys, focus moves
// and text to a QuizInput.
#pragma once

#include <QLabel>
#include <QMenuBar>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/quiz.h"
#include "screens/accessibility.h"
#include "screens/answer_box.h"
#include "screens/fonts.h"
#include "screens/reader_news.h"
#include "screens/screen_window.h"

namespace tavrix::screens {

class frmMath final : public ScreenWindow {
  Q_OBJECT

 public:
  explicit frmMath(QuizInput& input);

  // The faces the window draws in as it is first shown, each with a text it
  // draws in it: the rows' and the answer boxes' with the characters of a
  // question, the score line's, and the menu bar's with each menu's caption
  // (Han characters among them).
  static std::vector<FaceText> Faces();
  // What making the window and drawing it first loads that Qt keeps for the
  // next window: a piece for each of Faces(), and the icon of the menu bar's
  // button for the menus that do not fit (read from an image file, the first
  // such icon loads the image readers of every format).
  static std::vector<std::function<void()>> LoadedAhead();

  // Shows the records: the rows, the score line, box states and colours. A
  // row's controls are written only when its records changed since the last
  // redraw. A box that the records hide gives up the focus; the focus goes
  // to focusRow's box once the rows are drawn, before the score line is
  // told of.
  void Redraw(const Quiz& quiz, std::optional<std::int16_t> focusRow);
  // Gives the focus to row's answer box (the window's focus while it is not
  // the active window).
  void FocusAnswer(std::int16_t row);
  // Selects length characters of row's answer from start (0 is before the
  // first character).
  void SelectAnswer(std::int16_t row, int start, int length);
  // The row whose box has the window's focus, or 0.
  std::int16_t FocusRow() const;

 signals:
  void digitsChosen(int index);     // mnuDigital(index), 1 to 3
  void operationChosen(int index);  // munOpcode(index), 1 to 5
  void exitChosen();                // mmuOption(1), "Exit Game"
  void aboutChosen();               // mmuZuzirArido(0), "About Tavrix..."

 protected:
  // Tab and Shift+Tab cycle through the shown answer boxes, 10 wrapping to 1.
  bool focusNextPrevChild(bool next) override;

 private:
  // The controls of one question row.
  struct Row {
    QLabel *lblNum1, *lblOpcode, *lblNum2, *lblEqual;
    AnswerBox* txtAnswer;
    QLabel* lblMessage;
  };

  Row MakeRow(std::int16_t i, QuizInput& input);
  void MakeScoreLine();
  void MakeMenus(QMenuBar* bar);
  const Row& RowAt(std::int16_t row) const { return rows_.at(static_cast<std::size_t>(row - 1)); }
  AnswerBox* Answer(std::int16_t row) const { return RowAt(row).txtAnswer; }

  // The steps of a redraw, in their order.
  // Takes the application's colours for the answer boxes: true when they
  // changed since the last redraw, and every row is drawn again.
  bool TakeColours();
  // A focused box that the records hide gives up the focus.
  void LetGoOfHiddenBox(const Quiz& quiz);
  // Writes row i's controls from its records r, drawn as was last time, and
  // tells screen readers what news says of the row.
  void DrawRow(std::int16_t i, const QuestionRow& r, const std::optional<QuestionRow>& was, const ReaderNews& news,
               bool recolour);
  // Writes the score line, and tells screen readers of it and of the menus
  // left once it goes.
  void DrawScoreLine(const ScoreLine& score, const ReaderNews& news);
  void FitScoreLine();
  // Sends the announcements of one kind (and, for a row's result, one row).
  void Announce(const ReaderNews& news, ReaderNews::Announcement::Kind kind, std::int16_t row = 0);

  QWidget* client;  // the client area below the menu bar
  std::array<Row, kRowCount> rows_;
  QLabel* lblComment;
  Announcer* announcer;  // tells screen readers of a row's result as it appears
  // The records and colours as last drawn: a redraw writes only what
  // changed, and screen readers are told what that means to them.
  DrawnQuiz drawn_;
  QColor drawnFace_, drawnBase_;
};

}  // namespace tavrix::screens
