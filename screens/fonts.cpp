#include "screens/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <optional>

#include "screens/icon_pixels.h"

namespace tavrix::screens {

const QStringList& MingFamilies() {
  static const QStringList families = {QStringLiteral("新細明體"),           QStringLiteral("PMingLiU"),
                                       QStringLiteral("AR PL UMing TW"),     QStringLiteral("AR PL UMing HK"),
                                       QStringLiteral("AR PL UMing TW MBE"), QStringLiteral("Noto Serif CJK TC"),
                                       QStringLiteral("AR PL New Sung")};
  return families;
}

const QStringList& TimesFamilies() {
  static const QStringList families = {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                                       QStringLiteral("Tinos"), QStringLiteral("DejaVu Serif")};
  return families;
}

const QStringList& DialogFamilies() {
  static const QStringList families = {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                       QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                       QStringLiteral("DejaVu Sans")};
  return families;
}

std::optional<QString> FirstInstalled(const QStringList& families) {
  // Each window asks for its faces once per control: each list is looked
  // for once, in a list of installed families that is as long as the fonts
  // are many.
  static QHash<QStringList, std::optional<QString>> found;
  if (const auto it = found.constFind(families); it != found.cend()) return *it;
  static const QStringList installed = QFontDatabase::families();
  // A name that several foundries share is listed once for each, as
  // "Family [Foundry]".
  const auto isInstalled = [](const QString& family) {
    for (const QString& name : installed) {
      if (name.startsWith(family, Qt::CaseInsensitive) &&
          (name.size() == family.size() || QStringView(name).sliced(family.size()).startsWith(u" ["))) {
        return true;
      }
    }
    return false;
  };
  std::optional<QString> first;
  for (const QString& family : families) {
    if (isInstalled(family)) {
      first = family;
      break;
    }
  }
  found.insert(families, first);
  return first;
}

QStringList FamiliesToAsk(const QStringList& families) {
  if (const std::optional<QString> family = FirstInstalled(families)) return {*family};
  return families;
}

const QStringList& TraditionalChineseFamilies() {
  static const QStringList families =
      MingFamilies() + QStringList{QStringLiteral("Noto Sans CJK TC"),    QStringLiteral("Noto Sans TC"),
                                   QStringLiteral("Noto Serif TC"),       QStringLiteral("Source Han Sans TW"),
                                   QStringLiteral("Source Han Serif TW"), QStringLiteral("AR PL UKai TW"),
                                   QStringLiteral("AR PL UKai HK"),       QStringLiteral("Noto Sans CJK HK"),
                                   QStringLiteral("Noto Serif CJK HK")};
  return families;
}

QFont MenuBarFont(QFont menu) {
  const std::optional<QString> chinese = FirstInstalled(TraditionalChineseFamilies());
  if (!chinese) return menu;
  // The family the desktop's menu font resolves to: a generic name such as
  // "Sans Serif" is no family of its own, and would leave the Chinese face
  // the first one found.
  menu.setFamilies({QFontInfo(menu).family(), *chinese});
  return menu;
}

QFont MingFont(qreal points) {
  QFont f;
  f.setFamilies(FamiliesToAsk(MingFamilies()));
  f.setPointSizeF(points);
  f.setWeight(QFont::Normal);
  return f;
}

QFont TimesFont(qreal points, bool bold) {
  QFont f;
  f.setFamilies(FamiliesToAsk(TimesFamilies()));
  f.setPointSizeF(points);
  f.setWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

QFont DialogFont() {
  QFont f;
  f.setFamilies(FamiliesToAsk(DialogFamilies()));
  f.setPointSizeF(8);
  return f;
}

void LoadFace(const FaceText& face) {
  const QFontMetricsF metrics(face.face());
  // The engine of the common script, which every text draws with (its
  // height lays out the control), then those of the text's scripts.
  metrics.height();
  if (!face.text.isEmpty()) metrics.horizontalAdvance(face.text);
}

QIcon AppIcon() {
  // Built from pixels compiled into the program: reading an image file would
  // load every image-format plugin at start-up.
  static const QIcon icon(QPixmap::fromImage(
      QImage(reinterpret_cast<const uchar*>(kIconPixels), kIconSize, kIconSize, QImage::Format_ARGB32)));
  return icon;
}

}  // namespace tavrix::screens
