/*
 * Turns doubles into decimal-comma texts by rounding on decimal digits rather than on the binary
 * value, and reads typed numbers and dates back. roundDecimalText is the core: fifteenDigits gives
 * the value's 15-significant-digit plain text, then that digit string is rounded at the wanted
 * place, with incrementDigits carrying; formatNumber, amountText and plainNumber all build on it.
 * Parsing rewrites the typed text into the form std::from_chars reads.
 */
#include "formats.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace fmt {

namespace {

// Adds one unit in the last place to a run of decimal digits.
// Returns true when the carry runs off the front ("999" -> "000", true).
bool incrementDigits(std::string &digits)
{
    // Walks from the last digit to the first; the post-decrement test stops after index 0 without
    // wrapping the unsigned index.
    for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return false;
        }
    }
    return true;
}

// The value's 15 significant digits, rounded half away from zero, in plain
// (not scientific) form without trailing zeros, as "%.15g" writes it with
// ties rounded up; empty when it would need an exponent (below 1e-4 or from
// 1e15 on).
std::string fifteenDigits(double value)
{
    // Thirty digits decide the rounding of the fifteenth: digits 16 to 30
    // read "5000..." only on a true tie.
    char buffer[64];
    // Precision 29 in scientific form gives one digit before the point and 29 after, 30
    // significant digits: 0.1 writes as 1.00000000000000005551115123126e-01.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 29);
    std::string_view text(buffer, size_t(written.ptr - buffer));
    std::string out;
    if (!text.empty() && text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const auto e = text.find('e');
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is skipped before the exponent is read.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    std::string digits;
    digits += text[0];
    digits.append(text.substr(2, e - 2));
    // Only the sixteenth digit decides; for 0.1 it is 0, so the digits stay 100000000000000, which
    // trims to 1 and, with exponent -1, writes as 0.1.
    const bool up = digits[15] >= '5';
    digits.resize(15);
    // A carry off the front, from fifteen nines and a sixteenth digit of 5 or more, leaves 1 and
    // zeros and raises the exponent by one.
    if (up && incrementDigits(digits)) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
    }
    if (exponent < -4 || exponent >= 15)
        return {};
    // Trailing zeros go, but never those that hold integer places: with exponent 2 the digits 100
    // keep all three.
    while (digits.size() > 1 && digits.back() == '0' && int(digits.size()) > exponent + 1)
        digits.pop_back();
    if (exponent < 0) {
        out += "0.";
        out.append(size_t(-exponent - 1), '0');
        out += digits;
    } else {
        out.append(digits, 0, size_t(exponent) + 1);
        if (digits.size() > size_t(exponent) + 1) {
            out += '.';
            out.append(digits, size_t(exponent) + 1, std::string::npos);
        }
    }
    return out;
}

} // namespace

QString roundDecimalText(double value, int decimals)
{
    // NaN and both infinities print as 0.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // 15 significant digits in plain (not scientific) form.
    std::string plain = fifteenDigits(value);
    char buffer[400];
    std::string_view text = plain;
    if (plain.empty()) {
        // Very large or very small: fixed with enough decimals is exact enough.
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals + 2);
        text = std::string_view(buffer, size_t(written.ptr - buffer));
    }
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const auto dot = text.find('.');
    const std::string_view intPart = dot == std::string_view::npos ? text : text.substr(0, dot);
    std::string fracPart(dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1));

    // Pads so the digit after the last kept decimal exists: 3 with 2 decimals reads its fraction
    // as 000.
    if (fracPart.size() < size_t(decimals) + 1)
        fracPart.append(size_t(decimals) + 1 - fracPart.size(), '0');
    const bool roundUp = fracPart[size_t(decimals)] >= '5';
    fracPart.resize(size_t(decimals));

    std::string digits(intPart);
    digits += fracPart;
    // Integer and fraction digits round as one run so the carry crosses the point: 9.995 with 2
    // decimals gives 999, then 1000 after the carry, written 10,00; 1.125 rounds on its third
    // decimal 5 to 1,13.
    if (roundUp && incrementDigits(digits))
        digits.insert(digits.begin(), '1');
    // Checked on the rounded digits, so -0.004 with 2 decimals, which rounds to 000, gets no sign.
    const bool allZero = digits.find_first_not_of('0') == std::string::npos;

    std::string result;
    result.reserve(digits.size() + 3);
    // "-0,00" reads as zero.
    if (negative && !allZero)
        result += '-';
    const size_t intDigits = digits.size() - size_t(decimals);
    if (intDigits == 0)
        result += '0';
    result.append(digits, 0, intDigits);
    if (decimals > 0) {
        result += ',';
        result.append(digits, intDigits, std::string::npos);
    }
    return QString::fromLatin1(result.data(), qsizetype(result.size()));
}

QString formatNumber(double value, const QString &pattern)
{
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    // Characters after the '.' fix the decimals and the '0's before it the width: #0.00 gives 2
    // decimals and width 1, 0000 gives width 4, so 41 writes as 0041.
    const int decimals = dot < 0 ? 0 : int(pattern.size() - dot - 1);
    const QString intPattern = dot < 0 ? pattern : pattern.left(dot);
    const int width = int(intPattern.count(QLatin1Char('0')));

    QString text = roundDecimalText(value, decimals);
    bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    qsizetype comma = text.indexOf(QLatin1Char(','));
    QString intPart = comma < 0 ? text : text.left(comma);
    const QString rest = comma < 0 ? QString() : text.mid(comma);
    // With no '0' before the point a lone zero integer part is dropped: 0.5 with pattern #.00
    // gives ,50.
    if (intPart == QLatin1String("0") && width == 0)
        intPart.clear();
    while (intPart.size() < width)
        intPart.prepend(QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + intPart + rest;
}

QString amountText(const QString &stored)
{
    const std::optional<double> value = parseNumber(stored);
    // An empty or non-numeric text fails parseNumber and comes back unchanged.
    return value ? formatNumber(*value, QStringLiteral("0.00")) : stored;
}

QString plainNumber(double value)
{
    // Ten decimals, then trailing zeros and a bare comma are cut: 10.5 gives 10,5000000000 and
    // then 10,5; 3 gives 3,0000000000 and then 3.
    QString text = roundDecimalText(value, 10);
    if (text.contains(QLatin1Char(','))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char(',')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

std::optional<double> parseNumber(const QString &text)
{
    // [+-] digits [,. digits] or [+-] ,. digits; blanks around.
    const QString t = text.trimmed();
    // Builds the text from_chars reads: a '-' is kept, a '+' dropped, the separator becomes '.',
    // and a 0 goes before a bare fraction, so ,5 becomes 0.5.
    std::string normal;
    normal.reserve(size_t(t.size()) + 1);
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        if (t[i] == QLatin1Char('-'))
            normal += '-';
        ++i;
    }
    int intDigits = 0;
    int fracDigits = 0;
    bool separator = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            normal += char(c);
            ++(separator ? fracDigits : intDigits);
        } else if ((c == u',' || c == u'.') && !separator) {
            separator = true;
            if (intDigits == 0)
                normal += '0';
            normal += '.';
        } else {
            return std::nullopt;
        }
    }
    // A sign or a separator alone has no digits and is refused; a trailing separator, as in 5,
    // still reads as 5.
    if (intDigits == 0 && fracDigits == 0)
        return std::nullopt;
    double v = 0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), v);
    // A value too large for a double fails here instead of reading as infinity.
    if (error != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> parseNumberOrZero(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return parseNumber(text);
}

std::optional<long long> parseWholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    // At most 18 digits, so the value always fits in a long long.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    // QChar::isDigit also accepts non-ASCII digits; the limit of 127 keeps only 0 to 9.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    return t.toLongLong();
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

std::optional<QDate> parseDate(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    // The day comes first, then the month: 5-3-26 reads as 5 March 2026.
    if (m.captured(3).size() == 2)
        year += 2000;
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString isoDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

} // namespace fmt
