#pragma once

#include <QString>

// The check digit of an Argentine tax number (CUIT / CUIL): eleven digits,
// the last one the check digit of the first ten (weights 5 4 3 2 7 6 5 4 3 2,
// modulo 11). Customer and supplier windows warn on save about a number
// whose check digit is wrong; the operator may still save it.
namespace cuit {

// The check digit the first ten digits call for (0..9), or -1 when no digit
// makes them a valid number (the remainder leaves 10), or `tenDigits` is not
// ten digits.
int checkDigit(const QString &tenDigits);

struct Verdict {
    enum class Kind {
        NotChecked,    // not eleven digits: empty, an eight-digit DNI, letters ...
        Valid,
        WrongDigit,    // `expected` names the right digit
        NoValidDigit,  // no check digit fits the first ten digits
    };
    Kind kind = Kind::NotChecked;
    int expected = -1;
};

// Checks a number as typed: dashes and blanks are ignored; what is left is
// checked only when it is exactly eleven digits.
Verdict check(const QString &typed);

// The operator's warning for a number that fails the check, naming the
// expected digit; empty when there is nothing to warn about.
QString warning(const QString &typed);

// What a save does with the typed number: nothing to warn about, true; a
// number that fails the check, a Yes/No question (default No) through the
// message service, true for Yes.
bool confirmSave(const QString &typed);

} // namespace cuit
