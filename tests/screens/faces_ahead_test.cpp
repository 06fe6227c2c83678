// The faces the quiz screen draws in, loaded while the start screen waits:
// they are the faces its controls have once Play has shown it, no other,
// and loading them changes nothing a player sees: the quiz screen is still
// created at the first Play, and nothing of the loading is left behind.
#include <QFont>
#include <algorithm>
#include <vector>

#include "screen_fixture.h"
#include "screens/application.h"
#include "screens/frm_math.h"

namespace tavrix::screens::testing {
namespace {

class FacesAheadTest : public GameTest {
 protected:
  void SetUp() override {}  // each test starts the game itself
};

TEST_F(FacesAheadTest, TheFacesLoadedAheadAreThoseTheQuizScreenIsDrawnIn) {
  StartGame();
  Play();
  ASSERT_NE(math(), nullptr);
  const MathControls& c = Controls(math());
  std::vector<const QWidget*> drawing = {c.menuBar, c.lblComment};
  for (std::size_t k = 0; k < c.txtAnswer.size(); ++k) {
    drawing.insert(drawing.end(),
                   {c.lblNum1[k], c.lblOpcode[k], c.lblNum2[k], c.lblEqual[k], c.lblMessage[k], c.txtAnswer[k]});
  }
  const std::vector<FaceText> faces = frmMath::Faces();
  for (const QWidget* w : drawing) {
    EXPECT_TRUE(std::any_of(faces.begin(), faces.end(), [w](const FaceText& f) { return f.face() == w->font(); }))
        << w->objectName().toStdString() << "'s face is not loaded ahead";
  }
  // Nothing is loaded that the screen would not load itself.
  for (const FaceText& f : faces) {
    EXPECT_TRUE(std::any_of(drawing.begin(), drawing.end(), [&f](const QWidget* w) { return f.face() == w->font(); }))
        << f.face().toString().toStdString() << " is loaded ahead, but no control of the quiz screen is drawn in it";
  }
}

TEST_F(FacesAheadTest, LoadingTheFacesLeavesTheQuizScreenToPlayAndNothingBehind) {
  const auto before = QCoreApplication::instance()->children().size();
  LoadAhead(frmMath::LoadedAhead());
  StartGame();
  // Once the start screen is painted the faces load, one a turn, and the
  // loader goes.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QCoreApplication::instance()->children().size() == before; }, 10000))
      << "the faces' loader is still there";
  EXPECT_EQ(math(), nullptr) << "the quiz screen was created before Play";
  Play();
  ASSERT_NE(math(), nullptr);
  EXPECT_TRUE(math()->isVisible());
  EXPECT_FALSE(start()->isVisible());
}

}  // namespace
}  // namespace tavrix::screens::testing
