// Texts between the engine's UTF-8 strings and Qt's.
#pragma once

#include <QString>
#include <string_view>

namespace tavrix::screens {

// A UTF-8 text as a QString.
inline QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The name of one of a set of like controls, told apart by an index:
// IndexedName("txtAnswer", 3) is "txtAnswer(3)".
inline QString IndexedName(std::string_view name, int index) {
  return QStringLiteral("%1(%2)").arg(FromUtf8(name)).arg(index);
}

// A caption kept with CR LF line ends, as a label shows it.
inline QString Lines(std::string_view crlf) {
  return FromUtf8(crlf).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace tavrix::screens
