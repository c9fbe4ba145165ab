#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The emulated fiscal printer's paper: a UTF-8 text file to which printed
// lines are appended, and the way figures and texts are laid out on it.
namespace sales::tape {

// Characters a line holds; columns() aligns its right column to it.
inline constexpr int kWidth = 40;

// A line of '=' across the tape, opening every document and close.
QString ruleLine();
// Control characters as <XX> (hex), so that they show on the tape.
QString visible(const QString &text);
// A line of a non-fiscal document as the paper shows it. A first character
// of code 241 or 242 is the printer's attribute for the line (emphasised,
// large): it prints no character of its own, so the tape shows the line's
// text without it. Control characters as in visible().
QString nonFiscalLine(const QString &line);
// A command as the tape shows it: Name("arg1", "arg2"), made visible.
QString describe(const QString &name, const QStringList &args);
// left and right on one line, right ending at the tape width when they fit.
QString columns(const QString &left, const QString &right);
// Cents as an amount with decimal comma: 2500 -> "25,00".
QString money(qint64 cents);
// A document number, eight digits: "00000001".
QString documentNumber(int number);
// A Z or X number, four digits: "0001".
QString closeNumber(int number);

// The tape file. The folder is made when missing; every append opens the
// file, writes the lines (each ending in a line feed) and closes it again,
// so that a reader sees each command's lines as soon as it returns.
class TapeFile {
public:
    explicit TapeFile(const QString &path) : m_path(path) {}

    const QString &path() const { return m_path; }

    // Appends the lines; true when they were written whole. Nothing to
    // append counts as written. Failures are warned on the error stream.
    bool append(const QStringList &lines) const;

private:
    QString m_path;
};

} // namespace sales::tape
