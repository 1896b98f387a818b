#pragma once

#include <QByteArray>
#include <QString>

// Text in project files is stored in Windows-1252, the code page of the machines
// the format was made on. Qt 6 has no codec for it, so the table lives here.
namespace Cp1252 {

// Characters the code page cannot hold become '?'.
QByteArray fromUnicode(const QString &text);
QString toUnicode(const QByteArray &bytes);

// The characters of the text the code page cannot hold, each once; "" when all fit.
QString unencodable(const QString &text);

} // namespace Cp1252
