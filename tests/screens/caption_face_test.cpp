// The faces the quiz screen's menu captions are drawn in, character by
// character: the Han characters of the Chinese captions in a Traditional
// Chinese face (the rows' Ming face where it is installed), never in a
// Japanese one, and every other character in the desktop's menu font.
//
// TAVRIX_FONT_SET names the fonts the run has (FONTCONFIG_FILE gives them):
// "system" (unset: the machine's own), "noto-cjk" (the Noto CJK set and no
// other Chinese face) or "no-cjk" (no CJK font at all).
#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QMenu>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "screen_fixture.h"
#include "screens/fonts.h"

namespace tavrix::screens::testing {
namespace {

std::string FontSet() {
  const char* set = std::getenv("TAVRIX_FONT_SET");
  return set != nullptr ? set : "system";
}

// How each character of text is drawn with font: the family of its face,
// and whether it is drawn as a box (the face has no glyph for it).
struct Drawn {
  QString face;
  bool box = false;
};
std::vector<Drawn> DrawnAs(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  std::vector<Drawn> drawn(static_cast<std::size_t>(text.size()));
  for (int i = 0; i < text.size(); ++i) {
    for (const QGlyphRun& run : layout.glyphRuns(i, 1)) {
      Drawn& d = drawn[static_cast<std::size_t>(i)];
      d.face = run.rawFont().familyName();
      const QList<quint32> glyphs = run.glyphIndexes();
      d.box = d.box || std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end();
    }
  }
  return drawn;
}

class CaptionFaceTest : public GameTest {};

TEST_F(CaptionFaceTest, HanCharactersInATraditionalChineseFaceTheRestInTheMenuFont) {
  const std::string set = FontSet();
  if (set == "noto-cjk" && !FirstInstalled({QStringLiteral("Noto Sans CJK TC")})) {
    GTEST_SKIP() << "the Noto CJK set is not installed";
  }
  Play();
  const QMenuBar* bar = Controls(math()).menuBar;
  const QString menuFace = QFontInfo(QApplication::font("QMenuBar")).family();
  const QString ming = QFontInfo(MingFont(12)).family();
  for (const QMenu* menu : {Controls(math()).mnuDigitalNo, Controls(math()).mnuOperation, Controls(math()).mmuOptional,
                            Controls(math()).mmuAbout}) {
    const QString caption = QString(menu->title()).remove(QLatin1Char('&'));  // as drawn
    SCOPED_TRACE(caption.toStdString());
    const std::vector<Drawn> drawn = DrawnAs(caption, bar->font());
    for (int i = 0; i < caption.size(); ++i) {
      const QString& face = drawn[static_cast<std::size_t>(i)].face;
      SCOPED_TRACE(::testing::Message() << "character " << i << " in " << face.toStdString());
      if (caption[i].script() != QChar::Script_Han) {
        EXPECT_EQ(face, menuFace);
      } else if (set == "system") {
        // The machine has the rows' Ming face: the game depends on it.
        EXPECT_EQ(face, ming);
      } else if (set == "noto-cjk") {
        EXPECT_TRUE(face.contains(QLatin1String("CJK TC"))) << "not the Traditional Chinese face";
      }
      EXPECT_FALSE(face.contains(QLatin1String("JP"))) << "a Japanese face";
      // Without a CJK font only the Han characters may lack a glyph.
      if (caption[i].script() != QChar::Script_Han || set != "no-cjk") {
        EXPECT_FALSE(drawn[static_cast<std::size_t>(i)].box) << "drawn as a box";
      }
    }
  }
  if (set == "no-cjk") {
    // Nothing to draw the Han characters in: the menu bar asks for no face
    // that is not there, and keeps the desktop's menu font.
    EXPECT_EQ(bar->font().families(), QApplication::font("QMenuBar").families());
    EXPECT_GT(bar->height(), 0);
  }
}

}  // namespace
}  // namespace tavrix::screens::testing
