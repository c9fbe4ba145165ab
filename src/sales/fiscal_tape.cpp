/*
 * Lays out the emulated fiscal tape's text and appends it to the tape file. The free functions
 * turn command names, arguments, amounts and numbers into printable, width-aligned lines and keep
 * no state. TapeFile::append writes a whole batch of such lines with one write, reopening the file
 * on every call.
 */
#include "sales/fiscal_tape.h"

#include "common/formats.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sales::tape {

QString ruleLine()
{
    return QString(kWidth, QLatin1Char('='));
}

QString visible(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Each control character becomes its code in upper-case hex, padded to at least two
        // digits: a tab (9) shows as "<09>" and code 27 as "<1B>". Every other character, accented
        // letters included, passes unchanged.
        if (c.category() == QChar::Other_Control)
            out += QLatin1Char('<')
                   + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'))
                   + QLatin1Char('>');
        else
            out += c;
    }
    return out;
}

QString nonFiscalLine(const QString &line)
{
    // The empty check keeps at(0) from reading past the end. Only the first character is tested,
    // so a second attribute code further on stays in the text.
    const bool attribute = !line.isEmpty() && (line.at(0) == QChar(241) || line.at(0) == QChar(242));
    return visible(attribute ? line.mid(1) : line);
}

QString describe(const QString &name, const QStringList &args)
{
    QStringList quoted;
    quoted.reserve(args.size());
    for (const QString &arg : args)
        quoted.append(QLatin1Char('"') + visible(arg) + QLatin1Char('"'));
    return visible(name) + QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString columns(const QString &left, const QString &right)
{
    // The gap is never less than one blank. "TOTAL" and "25,00" get 30 blanks. A 30-character left
    // with a 15-character right gives 40 - 45 < 1, so one blank and a 46-character line.
    const qsizetype gap = qMax<qsizetype>(1, kWidth - left.size() - right.size());
    return left + QString(gap, QLatin1Char(' ')) + right;
}

QString money(qint64 cents)
{
    return fmt::formatNumber(double(cents) / 100.0, QStringLiteral("0.00"));
}

QString documentNumber(int number)
{
    return fmt::formatNumber(number, QStringLiteral("00000000"));
}

QString closeNumber(int number)
{
    return fmt::formatNumber(number, QStringLiteral("0000"));
}

bool TapeFile::append(const QStringList &lines) const
{
    // Returning before any file work means an empty batch creates neither folder nor file.
    if (lines.isEmpty())
        return true;
    const QFileInfo info(m_path);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath())) {
        qWarning().noquote() << "Impresora fiscal: no se pudo crear la carpeta de la cinta"
                             << info.absolutePath();
        return false;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        qWarning().noquote() << "Impresora fiscal: no se pudo abrir la cinta" << m_path << ":"
                             << file.errorString();
        return false;
    }
    // All lines go out in one write, with a line feed after the last. Text mode lets the platform
    // translate those line feeds.
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // A short write or a failed flush both count as failure.
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    if (!ok)
        qWarning().noquote() << "Impresora fiscal: no se pudo escribir la cinta" << m_path << ":"
                             << file.errorString();
    return ok;
}

} // namespace sales::tape
