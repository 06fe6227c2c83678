#include "screens/application.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1String>
#include <QString>

#include "screens/accessibility.h"
#include "screens/alt_keys.h"
#include "screens/screen_window.h"
#include "screens/x11.h"

namespace tavrix::screens {

namespace {

// Without this, a top-level widget is a "client" area (a filler to AT-SPI),
// and its activation is not reported as a window's.
QAccessibleInterface* WindowRole(const QString& className, QObject* object) {
  if (className != QLatin1String(ScreenWindow::staticMetaObject.className())) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

void SetUpApplication() {
  // Qt keeps each factory once.
  InstallAccessibility();
  QAccessible::installFactory(&WindowRole);
  InstallAltKeys();
  x11::WatchTheXServer();
}

}  // namespace tavrix::screens
