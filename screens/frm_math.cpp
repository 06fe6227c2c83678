#include "screens/frm_math.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <span>

#include "screens/contrast.h"
#include "screens/fonts.h"
#include "screens/score_line.h"
#include "screens/text.h"

namespace tavrix::screens {

namespace {

// A control of a question row: its name, to which the row's number is
// added, and where it stands in twips, its top at the row's top.
struct RowControl {
  const char* name;
  int left, width, height;
  Qt::Alignment align;
};

// The controls of a question row, left to right, in the order they are made.
struct RowTable {
  RowControl num1, opcode, num2, equal, answer, message;
};
constexpr RowTable kRow = {
    {"lblNum1", 360, 650, 375, Qt::AlignRight},  {"lblOpcode", 1200, 300, 375, Qt::AlignHCenter},
    {"lblNum2", 1680, 495, 375, Qt::AlignRight}, {"lblEqual", 2400, 405, 375, Qt::AlignHCenter},
    {"txtAnswer", 3075, 900, 405, {}},           {"lblMessage", 4000, 2800, 375, Qt::AlignLeft},
};

// Row i's top, in twips: the rows stand 480 apart, the first at 240.
constexpr int RowTop(int i) { return 240 + 480 * (i - 1); }

QRect RowRect(const RowControl& c, int row) { return TwipsRect(c.left, RowTop(row), c.width, c.height); }

// The faces of the rows' labels, the score line and the menu bar.
QFont RowFace() { return MingFont(12); }
QFont ScoreFace() { return MingFont(15.75); }
QFont MenuFace() { return MenuBarFont(QApplication::font("QMenuBar")); }

QLabel* RowLabel(QWidget* parent, const RowControl& c, int row) {
  auto* l = new QLabel(parent);
  l->setObjectName(IndexedName(c.name, row));
  l->setGeometry(RowRect(c, row));
  l->setFont(RowFace());
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(c.align | Qt::AlignVCenter);
  l->setForegroundRole(QPalette::ButtonText);  // COLOR_BTNTEXT on the window's COLOR_BTNFACE
  return l;
}

// A menu command: its caption and its index, which its name and the signal
// it sends carry.
struct MenuItem {
  const char* caption;
  int index;
};

// A menu of the menu bar and its commands, each named itemName(index).
struct Menu {
  MenuTitle title;  // with its access key; whether it can be used
  const char* name;
  const char* itemName;
  std::span<const MenuItem> items;
  void (*chosen)(frmMath& window, int index);  // sends the window's signal for a command
};

constexpr MenuItem kDigits[] = {{"一位數", 1}, {"二位數", 2}, {"三位數", 3}};
constexpr MenuItem kOpcodes[] = {{"加法", 1}, {"減法", 2}, {"乘法", 3}, {"除法", 4}, {"綜合", 5}};
constexpr MenuItem kOptions[] = {{"Exit Game", 1}};
constexpr MenuItem kAbouts[] = {{"About Tavrix...", 0}};

// The menu bar, left to right. The digits and operation menus are switched
// off for good.
constexpr Menu kMenus[] = {
    {{"位數(&D)", false}, "mnuDigitalNo", "mnuDigital", kDigits, [](frmMath& w, int i) { emit w.digitsChosen(i); }},
    {{"運算(&O)", false}, "mnuOperation", "munOpcode", kOpcodes, [](frmMath& w, int i) { emit w.operationChosen(i); }},
    {{"Option(&O)", true}, "mmuOptional", "mmuOption", kOptions, [](frmMath& w, int) { emit w.exitChosen(); }},
    {{"About(&A)", true}, "mmuAbout", "mmuZuzirArido", kAbouts, [](frmMath& w, int) { emit w.aboutChosen(); }},
};

// The menus' titles, as screen readers are told of them.
constexpr auto kMenuTitles = [] {
  std::array<MenuTitle, std::size(kMenus)> titles{};
  for (std::size_t n = 0; n < titles.size(); ++n) titles[n] = kMenus[n].title;
  return titles;
}();

}  // namespace

// ---------------------------------------------------------------- frmMath

frmMath::frmMath(QuizInput& input) : ScreenWindow("frmMath") {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  auto* menuBar = new QMenuBar(this);
  menuBar->setObjectName("menuBar");
  menuBar->setFont(MenuFace());
  layout->setMenuBar(menuBar);

  client = new QWidget(this);
  client->setObjectName("client");
  client->setFixedSize(Px(7545), Px(5835));
  layout->addWidget(client);

  for (std::int16_t i = 1; i <= kRowCount; ++i) rows_[static_cast<std::size_t>(i - 1)] = MakeRow(i, input);
  for (std::size_t k = 0; k + 1 < rows_.size(); ++k) setTabOrder(rows_[k].txtAnswer, rows_[k + 1].txtAnswer);
  MakeScoreLine();
  announcer = new Announcer(client);
  MakeMenus(menuBar);
}

frmMath::Row frmMath::MakeRow(std::int16_t i, QuizInput& input) {
  Row r{};
  r.lblNum1 = RowLabel(client, kRow.num1, i);
  r.lblOpcode = RowLabel(client, kRow.opcode, i);
  r.lblNum2 = RowLabel(client, kRow.num2, i);
  r.lblEqual = RowLabel(client, kRow.equal, i);
  r.lblEqual->setText(QStringLiteral("="));
  r.lblEqual->hide();
  r.txtAnswer = new AnswerBox(i, input, client);
  r.txtAnswer->setObjectName(IndexedName(kRow.answer.name, i));
  r.txtAnswer->setGeometry(RowRect(kRow.answer, i));
  r.txtAnswer->hide();
  // The question labels the box: assistive tools say it with the box.
  for (QLabel* question : {r.lblNum1, r.lblOpcode, r.lblNum2, r.lblEqual}) question->setBuddy(r.txtAnswer);
  r.lblMessage = RowLabel(client, kRow.message, i);
  r.txtAnswer->SetResultLabel(r.lblMessage);
  return r;
}

void frmMath::MakeScoreLine() {
  lblComment = new ScoreLineLabel(client);
  lblComment->setObjectName("lblComment");
  lblComment->setGeometry(TwipsRect(360, 5200, 6735, 480));
  lblComment->setFont(ScoreFace());
  lblComment->setTextFormat(Qt::PlainText);
  lblComment->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lblComment->setFrameShape(QFrame::Box);
  lblComment->setFrameShadow(QFrame::Plain);
  lblComment->setLineWidth(1);
  lblComment->setAutoFillBackground(true);
  // White behind red text; the border keeps the window text colour.
  QPalette comment = lblComment->palette();
  comment.setColor(QPalette::Window, QColor(255, 255, 255));
  comment.setColor(QPalette::Text, QColor(255, 0, 0));
  lblComment->setPalette(comment);
  lblComment->setBackgroundRole(QPalette::Window);
  lblComment->setForegroundRole(QPalette::Text);
  lblComment->hide();
}

void frmMath::MakeMenus(QMenuBar* bar) {
  for (const Menu& m : kMenus) {
    QMenu* menu = bar->addMenu(FromUtf8(m.title.title));
    menu->setObjectName(m.name);
    for (const MenuItem& item : m.items) {
      QAction* a = menu->addAction(FromUtf8(item.caption));
      a->setObjectName(IndexedName(m.itemName, item.index));
      connect(a, &QAction::triggered, this, [this, chosen = m.chosen, index = item.index] { chosen(*this, index); });
    }
    if (!m.title.enabled) {
      menu->menuAction()->setEnabled(false);
      menu->setEnabled(false);
    }
  }
}

std::vector<FaceText> frmMath::Faces() {
  QString question = QStringLiteral("0123456789=");
  for (const std::string_view op : kOperatorTexts) question += FromUtf8(op);
  // The score line is hidden until the quiz ends: only its height counts.
  // The menu bar's face is loaded first for its height, then for each
  // caption, so that each turn loads no more than it must.
  std::vector<FaceText> faces = {{&RowFace, question}, {&AnswerBox::Face, question}, {&ScoreFace, {}}, {&MenuFace, {}}};
  for (const Menu& m : kMenus) faces.push_back({&MenuFace, FromUtf8(m.title.title).remove(QLatin1Char('&'))});
  return faces;
}

std::vector<std::function<void()>> frmMath::LoadedAhead() {
  std::vector<std::function<void()>> pieces;
  for (const FaceText& face : Faces()) pieces.emplace_back([face] { LoadFace(face); });
  pieces.emplace_back([] { QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton); });
  return pieces;
}

void frmMath::FocusAnswer(std::int16_t row) { Answer(row)->setFocus(Qt::OtherFocusReason); }

void frmMath::SelectAnswer(std::int16_t row, int start, int length) {
  AnswerBox* box = Answer(row);
  const QString text = box->text();
  // Characters to UTF-16 positions.
  auto units = [&text](int chars) {
    qsizetype at = 0;
    for (int c = 0; c < chars && at < text.size(); ++c)
      at += (text.at(at).isHighSurrogate() && at + 1 < text.size()) ? 2 : 1;
    return static_cast<int>(at);
  };
  const int from = units(start);
  box->setSelection(from, units(start + length) - from);
}

std::int16_t frmMath::FocusRow() const {
  if (const auto* box = qobject_cast<const AnswerBox*>(focusWidget())) return box->row();
  return 0;
}

bool frmMath::focusNextPrevChild(bool next) {
  const int from = FocusRow();
  for (int step = 1; step <= kRowCount; ++step) {
    int r = from == 0 ? (next ? step : kRowCount + 1 - step) : from + (next ? step : -step);
    r = (r - 1 + kRowCount) % kRowCount + 1;
    AnswerBox* box = Answer(static_cast<std::int16_t>(r));
    if (box->isVisibleTo(this)) {
      box->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return true;  // no box is shown: the focus goes nowhere
}

void frmMath::Redraw(const Quiz& quiz, std::optional<std::int16_t> focusRow) {
  // Only what changed since the last redraw is written: each write of a
  // control's text, state or description is an event for assistive tools.
  const bool recolour = TakeColours();
  LetGoOfHiddenBox(quiz);
  DrawnQuiz now = Drawing(quiz);
  const ReaderNews news = WhatReadersHear(drawn_, now, isVisible());
  for (std::int16_t i = 1; i <= kRowCount; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    if (drawn_.rows[k] != now.rows[k] || recolour) DrawRow(i, *now.rows[k], drawn_.rows[k], news, recolour);
  }
  if (news.withdrawLast) announcer->Announce({});
  if (focusRow && FocusRow() != *focusRow) FocusAnswer(*focusRow);
  DrawScoreLine(quiz.lblComment, news);
  drawn_ = std::move(now);
}

bool frmMath::TakeColours() {
  const QPalette app = QApplication::palette();
  const QColor finished = FinishedBoxColour(app);
  const QColor open = app.color(QPalette::Base);
  const bool changed = finished != drawnFace_ || open != drawnBase_;
  drawnFace_ = finished;
  drawnBase_ = open;
  return changed;
}

void frmMath::LetGoOfHiddenBox(const Quiz& quiz) {
  // A box that the records hide keeps no focus: keys must not reach it. It
  // lets go of the focus before it is hidden: hidden with it, it would hand
  // the focus on to the next box, which is hidden in turn, and so down the
  // rows, each a focus move a screen reader reads out.
  if (auto* focused = qobject_cast<AnswerBox*>(focusWidget());
      focused != nullptr && focused->row() >= 1 && focused->row() <= kRowCount && !quiz.Row(focused->row()).answerShown)
    focused->clearFocus();
}

void frmMath::DrawRow(std::int16_t i, const QuestionRow& r, const std::optional<QuestionRow>& was,
                      const ReaderNews& news, bool recolour) {
  const Row& row = RowAt(i);
  row.lblNum1->setText(FromUtf8(r.num1));
  row.lblOpcode->setText(FromUtf8(r.opcode));
  row.lblNum2->setText(FromUtf8(r.num2));
  row.txtAnswer->SetSpokenQuestion(FromUtf8(SpokenQuestion(r)));
  row.lblEqual->setVisible(r.equalShown);
  Announce(news, ReaderNews::Announcement::Kind::RowResult, i);
  row.lblMessage->setText(FromUtf8(r.message));

  AnswerBox* box = row.txtAnswer;
  const QString text = FromUtf8(r.answer);
  if (box->text() != text) box->setText(text);
  box->setReadOnly(r.locked);
  if (!was || recolour || was->colour != r.colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, r.colour == SysColor::BtnFace ? drawnFace_ : drawnBase_);
    box->setPalette(p);
  }
  auto listed = [i](const std::vector<std::int16_t>& rows) {
    return std::find(rows.begin(), rows.end(), i) != rows.end();
  };
  if (listed(news.renamed)) Tell(box, QAccessible::NameChanged);
  if (listed(news.redescribed)) Tell(box, QAccessible::DescriptionChanged);
  box->setVisible(r.answerShown);
}

void frmMath::DrawScoreLine(const ScoreLine& score, const ReaderNews& news) {
  const QString caption = FromUtf8(score.caption);
  if (lblComment->text() != caption) {
    lblComment->setText(caption);
    FitScoreLine();
  }
  Announce(news, ReaderNews::Announcement::Kind::Score);
  Announce(news, ReaderNews::Announcement::Kind::MenusLeft);
  lblComment->setVisible(score.shown);
}

void frmMath::Announce(const ReaderNews& news, ReaderNews::Announcement::Kind kind, std::int16_t row) {
  using Kind = ReaderNews::Announcement::Kind;
  for (const ReaderNews::Announcement& a : news.announcements) {
    if (a.kind != kind || a.row != row) continue;
    switch (kind) {
      case Kind::RowResult: announcer->Announce(FromUtf8(a.text), RowAt(row).lblMessage); break;
      case Kind::Score: announcer->Announce(FromUtf8(a.text), lblComment); break;
      case Kind::MenusLeft: announcer->Announce(FromUtf8(MenusLeftSentence(kMenuTitles))); break;
    }
  }
}

void frmMath::FitScoreLine() {
  // The longest score captions are wider than the line at this size in the
  // Ming faces found on Linux: they are drawn narrower rather than cut off.
  QFont f = ScoreFace();
  const int room = lblComment->contentsRect().width() - 2;
  for (int stretch = 100; stretch >= 60; stretch -= 2) {
    f.setStretch(stretch);
    if (QFontMetrics(f).horizontalAdvance(lblComment->text()) <= room) break;
  }
  lblComment->setFont(f);
}

}  // namespace tavrix::screens
