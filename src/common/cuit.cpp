/*
 * Computes the modulo-11 check digit of a tax number and turns what the operator typed into a
 * verdict, a warning text and a save decision. check strips dashes and blanks, hands the first ten
 * digits to checkDigit and compares the eleventh digit with the result; warning turns a failing
 * verdict into text, and confirmSave asks its question only when that text is not empty.
 */
#include "cuit.h"

#include "services.h"

#include <array>

namespace cuit {

namespace {

constexpr std::array<int, 10> kWeights{5, 4, 3, 2, 7, 6, 5, 4, 3, 2};

bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

int checkDigit(const QString &tenDigits)
{
    if (tenDigits.size() != 10 || !allDigits(tenDigits))
        return -1;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += (tenDigits[i].unicode() - u'0') * kWeights[size_t(i)];
    // Example: 2012345678 weighs to 10+0+3+4+21+24+25+24+21+16 = 148, remainder 5, digit 6, so
    // 20-12345678-6 is valid. Remainder 0 gives 11, read as 0; remainder 1 gives 10, which no
    // single digit can hold.
    const int digit = 11 - sum % 11;
    if (digit == 11)
        return 0;
    return digit == 10 ? -1 : digit;
}

Verdict check(const QString &typed)
{
    QString digits = typed;
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char(' '));
    Verdict verdict;
    // The verdict stays NotChecked with expected -1, so warning gives an empty text and the save
    // goes ahead unasked.
    if (digits.size() != 11 || !allDigits(digits))
        return verdict;
    verdict.expected = checkDigit(digits.left(10));
    if (verdict.expected < 0)
        verdict.kind = Verdict::Kind::NoValidDigit;
    else if (digits[10].unicode() - u'0' == verdict.expected)
        verdict.kind = Verdict::Kind::Valid;
    else
        verdict.kind = Verdict::Kind::WrongDigit;
    return verdict;
}

QString warning(const QString &typed)
{
    const Verdict verdict = check(typed);
    switch (verdict.kind) {
    case Verdict::Kind::WrongDigit:
        return QStringLiteral("El dígito verificador del CUIT %1 no es correcto: debería ser %2.\n"
                              "¿Desea guardarlo de todos modos?")
            .arg(typed.trimmed())
            .arg(verdict.expected);
    case Verdict::Kind::NoValidDigit:
        return QStringLiteral("El CUIT %1 no es válido: ningún dígito verificador corresponde a sus "
                              "primeros diez dígitos.\n¿Desea guardarlo de todos modos?")
            .arg(typed.trimmed());
    case Verdict::Kind::NotChecked:
    case Verdict::Kind::Valid:
        break;
    }
    return {};
}

bool confirmSave(const QString &typed)
{
    const QString text = warning(typed);
    if (text.isEmpty())
        return true;
    return services::askYesNo(QStringLiteral("Verificar CUIT"), text, services::Icon::Exclamation);
}

} // namespace cuit
