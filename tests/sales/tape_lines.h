#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace salestest {

// The lines of an emulator's tape file, without the final line feed; none
// when the file cannot be read.
inline QStringList tapeLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace salestest
