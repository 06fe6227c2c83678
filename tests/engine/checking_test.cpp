/*
 * Checks how the quiz screen judges a submitted answer, using the QuizFixture helpers that press
 * keys in a row and record the message boxes and view calls. Each test starts from rows that all
 * ask 7 x 8, so the right answer is 56 unless a test sets its own question. A right answer, or the
 * third failure, ends the row and passes the key on, moving the focus to the next row; row ten
 * wraps to row one. A wrong answer swallows the key, shows a box and selects the typed text. One
 * tries counter is shared by all rows and survives NewQuiz.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/engine/quiz_fixture.h"

namespace {

using namespace tavrix;
using namespace tavrix::testing;

// The exact prompt of the box shown for each failure short of the third.
const std::string kOops = "Oops!! That's not a correct answer. Try again.";

class Checking : public QuizFixture<SeededRandom> {
 protected:
  // Runs before each test and is called again inside loops to reset the rows between keys. It does
  // not reset t_Tries, the boxes or the view calls, so those loops clear them by hand.
  void SetUp() override {
    for (std::int16_t i = 1; i <= kRowCount; ++i) SetQuestion(quiz, i, " 7", " x ", " 8");
  }
  // The prompts of the boxes shown so far, in the order they were shown.
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const auto& shown : boxes.shown) prompts.push_back(shown.prompt);
    return prompts;
  }
};

TEST_F(Checking, RightAnswerFinishesTheRowAndMovesOn) {
  // Both Enter and kKeyOpenParen submit, and each key starts from freshly set rows.
  for (const std::int16_t key : {kKeyEnter, kKeyOpenParen}) {
    SetUp();
    view.calls.clear();
    quiz.state.t_Tries = 2;  // right on the third try still counts
    EXPECT_EQ(Submit(3, "56", key), key);
    const QuestionRow& row = quiz.Row(3);
    EXPECT_EQ(row.State(), RowState::FinishedRight);
    EXPECT_EQ(row.message, "Bingo!");
    EXPECT_TRUE(row.locked);
    EXPECT_EQ(row.colour, SysColor::BtnFace);
    EXPECT_EQ(row.answer, "56");
    // The only view call is the focus moving on to row 4. The counter goes back to 0 and no box
    // appears.
    EXPECT_EQ(view.calls, std::vector{FocusCall(4)});
    EXPECT_EQ(quiz.state.t_Tries, 0);
    EXPECT_TRUE(boxes.shown.empty());
  }
}

TEST_F(Checking, WrongAnswerAsksAgainWithTheTextSelected) {
  for (const std::int16_t key : {kKeyEnter, kKeyOpenParen}) {
    SetUp();
    boxes.shown.clear();
    view.calls.clear();
    quiz.state.t_Tries = 0;
    quiz.Row(3).answer = "55";
    const QuestionRow before = quiz.Row(3);
    // A wrong answer swallows the key and leaves the row exactly as it was, typed text included.
    EXPECT_EQ(Press(3, key), kKeySwallowed);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].prompt, kOops);
    EXPECT_EQ(boxes.shown[0].buttons, rt::MB_OK);
    EXPECT_EQ(boxes.shown[0].title, "");
    // Selects from character 0 across the two characters of "55", so the player types over it.
    EXPECT_EQ(view.calls, std::vector{SelectionCall(3, 0, 2)});
    EXPECT_EQ(quiz.Row(3), before);
    EXPECT_EQ(quiz.state.t_Tries, 1);
  }
}

TEST_F(Checking, ThirdFailedSubmissionRevealsTheAnswer) {
  bool openWhileRevealBoxShown = false;
  // Records whether row 3 was still unlocked while the reveal box was showing, that is, whether
  // the row is finished only after the box.
  boxes.onShow = [&](const RecordingBoxes::Shown& shown) {
    if (shown.prompt.starts_with("Sorry")) openWhileRevealBoxShown = !quiz.Row(3).locked;
  };
  EXPECT_EQ(Submit(3, "55"), kKeySwallowed);
  EXPECT_EQ(Submit(3, "57"), kKeySwallowed);
  // The third failure is not swallowed: Enter comes back as it would for a right answer.
  EXPECT_EQ(Submit(3, "55"), kKeyEnter);

  EXPECT_EQ(Prompts(), (std::vector<std::string>{kOops, kOops, "Sorry! The answer is 56"}));
  EXPECT_EQ(boxes.shown[2].buttons, rt::MB_OK);
  EXPECT_EQ(boxes.shown[2].title, "");
  EXPECT_TRUE(openWhileRevealBoxShown);
  const QuestionRow& row = quiz.Row(3);
  EXPECT_EQ(row.State(), RowState::FinishedRevealed);
  EXPECT_EQ(row.message, "The answer is 56");
  EXPECT_EQ(row.colour, SysColor::BtnFace);
  // The wrong typed answer stays in the box; the right answer appears only in the message.
  EXPECT_EQ(row.answer, "55");
  EXPECT_EQ(quiz.state.t_Tries, 0);
  EXPECT_EQ(view.calls.back(), FocusCall(4));
}

TEST_F(Checking, OtherKeysAreOrdinaryTyping) {
  quiz.Row(5).answer = "55";
  quiz.state.t_Tries = 1;
  const auto before = Rows();
  // None of these keys submits. Each comes back unchanged and touches no row, counter, box or
  // view.
  for (const int key : {8, 48, 41, 10, 0, 32, 65, 127, -1}) EXPECT_EQ(Press(5, static_cast<std::int16_t>(key)), key);
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(quiz.state.t_Tries, 1);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(Checking, AnyKeyInAFinishedRowOnlyMovesTheFocus) {
  ASSERT_EQ(Submit(4, "56"), kKeyEnter);
  // With the counter at 2, one failure in row 6 is its third and reveals the answer.
  quiz.state.t_Tries = 2;
  Submit(6, "1");  // the third failure reveals row 6
  ASSERT_EQ(quiz.Row(6).State(), RowState::FinishedRevealed);
  ASSERT_EQ(Submit(10, "56"), kKeyEnter);
  quiz.state.t_Tries = 2;
  boxes.shown.clear();
  view.calls.clear();
  const auto before = Rows();

  // The keys pressed in each finished row, the finished rows, and the row
  // each sends the focus to.
  const std::array<std::int16_t, 4> keys = {13, 40, 8, 65};
  const std::array<std::int16_t, 3> finished = {4, 6, 10};
  // Rows 4, 6 and 10 send the focus to 5, 7 and 1. Every key is pressed in all three rows, so the
  // expected calls repeat this triple once per key.
  const std::array<std::int16_t, 3> next = {5, 7, 1};
  std::vector<RecordingView::Call> expected;
  for (const std::int16_t key : keys) {
    for (const std::int16_t row : finished) EXPECT_EQ(Press(row, key), key);
    for (const std::int16_t row : next) expected.push_back(FocusCall(row));
  }
  EXPECT_EQ(view.calls, expected);
  EXPECT_EQ(Rows(), before);
  // Keys in finished rows leave the shared counter at 2.
  EXPECT_EQ(quiz.state.t_Tries, 2);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Checking, NextRowWrapsAfterRowTen) {
  for (std::int16_t i = 1; i <= 9; ++i) EXPECT_EQ(NextRow(i), i + 1);
  EXPECT_EQ(NextRow(10), 1);
  Submit(10, "56");
  EXPECT_EQ(view.calls, std::vector{FocusCall(1)});
}

// One counter serves all rows: failures on one row count against the next.
TEST_F(Checking, TriesAreSharedAcrossRows) {
  // Rows 2 and 5 spend one counter: row 2's failure plus row 5's two make three. That reveals row
  // 5 and sets the counter back to 0.
  Submit(2, "1");
  Submit(5, "1");
  Submit(5, "1");
  EXPECT_EQ(quiz.Row(5).State(), RowState::FinishedRevealed);
  EXPECT_EQ(quiz.Row(2).State(), RowState::Open);
  // Row 2 has three fresh tries.
  Submit(2, "1");
  Submit(2, "1");
  EXPECT_EQ(quiz.Row(2).State(), RowState::Open);
  Submit(2, "1");
  EXPECT_EQ(quiz.Row(2).State(), RowState::FinishedRevealed);
  EXPECT_EQ(Prompts(), (std::vector<std::string>{kOops, kOops, "Sorry! The answer is 56", kOops, kOops,
                                                 "Sorry! The answer is 56"}));
}

TEST_F(Checking, TriesCarryIntoANewQuiz) {
  // Two failures leave the counter at 2 when NewQuiz builds one-digit times questions.
  Submit(1, "-1");
  Submit(1, "-1");
  quiz.state.t_Digits = 1;
  quiz.state.t_Opcode = OpTimes;
  quiz.NewQuiz();
  // One failure after the new quiz is the third, so row 4 is revealed. The expected prompt uses
  // RightAnswer because the new question is random.
  Submit(4, "-1");
  EXPECT_EQ(quiz.Row(4).State(), RowState::FinishedRevealed);
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[2].prompt, "Sorry! The answer is " + rt::NumberText(quiz.RightAnswer(4)));
}

TEST_F(Checking, EnterInAnEmptyBoxSubmitsZero) {
  struct Case {
    const char *a, *op, *b;
    bool right;
  };
  const std::vector<Case> cases = {{" 0", " x ", " 7", true},  {" 5", " - ", " 5", true},  {" 0", " / ", " 3", true},
                                   {" 2", " + ", " 3", false}, {" 9", " x ", " 1", false}, {" 9", " / ", " 9", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + c.op + c.b);
    SetQuestion(quiz, 1, c.a, c.op, c.b);
    quiz.state.t_Tries = 0;
    boxes.shown.clear();
    // Enter in an untouched box reads the empty text as 0. That is right only where the answer is
    // 0, as for 0 x 7, 5 - 5 and 0 / 3.
    Press(1);
    EXPECT_EQ(quiz.Row(1).message, c.right ? "Bingo!" : "");
    EXPECT_EQ(boxes.shown.size(), c.right ? 0u : 1u);
  }
}

TEST_F(Checking, TypedTextIsReadAsANumber) {
  struct Case {
    std::string typed;
    bool right;
  };
  const std::vector<Case> cases = {
      {"12", true},      {" 12", true},
      {"12.0", true},    {"1 2", true},
      {"12abc", true},   {"&HC", true},
      {"\t12\n", true},  {"12.5", false},
      {"-12", false},    {"abc", false},
      {"", false},       {"11.9999999", false},
      {"1e400", false},  {std::string(10000, '9'), false},
      {"-1e400", false}, {"１２", false},  // fullwidth digits are no number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typed.substr(0, 20)));
    SetQuestion(quiz, 1, " 3", " x ", " 4");
    quiz.state.t_Tries = 0;
    // Row 1 asks 3 x 4, so only text read as 12 finishes it. Whitespace is skipped, trailing
    // letters are ignored and the &H form is read in hex. 12.5, 11.9999999, negatives, overflowing
    // numbers and fullwidth digits leave the row open.
    Submit(1, c.typed);
    EXPECT_EQ(quiz.Row(1).State(), c.right ? RowState::FinishedRight : RowState::Open);
  }
}

TEST_F(Checking, SelectionLengthCountsCharactersNotBytes) {
  struct Case {
    std::string typed;
    int characters;
  };
  // The selection length counts UTF-8 characters, not bytes: two fullwidth digits give 2, and one
  // four-byte character gives 1.
  const std::vector<Case> cases = {{"55", 2}, {"", 0}, {"１２", 2}, {"é5x", 3}, {"\xF0\x9F\x98\x80", 1}, {"七 8", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    quiz.state.t_Tries = 0;
    view.calls.clear();
    Submit(7, c.typed);
    EXPECT_EQ(view.calls, std::vector{SelectionCall(7, 0, c.characters)});
  }
}

TEST_F(Checking, RightAnswerIsWorkedOutFromTheRowTexts) {
  struct Case {
    const char *a, *op, *b;
    std::int32_t want;
  };
  const std::vector<Case> cases = {
      {" 7", " x ", " 8", 56},     {" 9", " - ", " 4", 5},   {" 4", " + ", " 3", 7},
      {" 81", " / ", " 9", 9},     {" 0", " / ", " 7", 0},   {" 999", " x ", " 999", 998001},
      {" 8991", " / ", " 999", 9}, {" 7", " / ", " 2", 3},    // whole-number division
      {"-7", " / ", " 2", -3},                                // truncates toward zero
      {" 2.5", " / ", " 1", 2},                               // operands rounded first, halves to even
      {" 3.5", " / ", " 1", 4},    {" 2.5", " + ", " 1", 4},  // 3.5 rounds to 4
      {" 1.5", " x ", " 3", 4},                               // 4.5 rounds to 4
      {" 5", " * ", " 3", 0},                                 // unknown operator texts
      {" 5", "x", " 3", 0},        {" 5", " X ", " 3", 0},   {" 5", "", " 3", 0},
      {" 5", " / ", " 0", 0},  // a row generation never makes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + c.op + c.b);
    SetQuestion(quiz, 2, c.a, c.op, c.b);
    // For + and x the result is rounded half to even, so 2.5 + 1 = 3.5 gives 4 and 1.5 x 3 = 4.5
    // gives 4. For / the operands are rounded first and the quotient truncates toward zero, so 2.5
    // / 1 gives 2 and -7 / 2 gives -3. Any operator text other than the exact spaced forms, or a
    // zero divisor, gives 0.
    EXPECT_EQ(quiz.RightAnswer(2), c.want);
  }
}

TEST_F(Checking, UnknownOperatorTakesZeroAsTheAnswer) {
  SetQuestion(quiz, 2, " 5", " * ", " 3");
  // With an unknown operator the right answer is 0, so the true product 15 fails and 0 finishes
  // the row.
  Submit(2, "15");
  EXPECT_EQ(quiz.Row(2).State(), RowState::Open);
  Submit(2, "0");
  EXPECT_EQ(quiz.Row(2).State(), RowState::FinishedRight);
}

}  // namespace
