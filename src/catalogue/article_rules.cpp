/*
 * Implements the rules of the article window over box texts keyed by field name, with no widgets
 * involved. articleFields is the one table of the 28 fields, their boxes and their kinds, and the
 * read, write, check and naming functions all walk it. The price functions copy the flat texts
 * into a PriceTexts, run the price formation on it and write the results back. prepareForSave
 * chains price formation, blank filling and number checks on a copy, so a NumberError leaves the
 * caller's texts untouched.
 */
#include "article_rules.h"

#include "common/formats.h"
#include "store/record_store.h"

namespace catalogue {

namespace {

QString get(const ArticleTexts &texts, const char *field)
{
    return texts.value(QLatin1String(field));
}

// List k reads PGk, IVk and NEk into lists[k-1]: PG1, IV1 and NE1 land in lists[0], and PG4, IV4
// and NE4 in lists[3]. A missing key yields an empty text.
PriceTexts priceTexts(const ArticleTexts &t)
{
    PriceTexts p;
    p.cost = get(t, "COS");
    p.freight = get(t, "PFL");
    p.other = get(t, "POT");
    for (int k = 1; k <= 4; ++k) {
        const QString n = QString::number(k);
        PriceList &l = p.lists[size_t(k - 1)];
        l.margin = t.value(QStringLiteral("PG") + n);
        l.vat = t.value(QStringLiteral("IV") + n);
        l.net = t.value(QStringLiteral("NE") + n);
    }
    return p;
}

// The inverse of priceTexts. All 15 price keys are inserted, empty ones included, so the results
// replace whatever texts held before.
void putPriceTexts(ArticleTexts &t, const PriceTexts &p)
{
    t.insert(QStringLiteral("COS"), p.cost);
    t.insert(QStringLiteral("PFL"), p.freight);
    t.insert(QStringLiteral("POT"), p.other);
    for (int k = 1; k <= 4; ++k) {
        const QString n = QString::number(k);
        const PriceList &l = p.lists[size_t(k - 1)];
        t.insert(QStringLiteral("PG") + n, l.margin);
        t.insert(QStringLiteral("IV") + n, l.vat);
        t.insert(QStringLiteral("NE") + n, l.net);
    }
}

// Both flags default to false, which is how every plain text field is declared.
ArticleField f(const char *field, const char *box, bool number = false, bool amount = false)
{
    return {QLatin1String(field), QLatin1String(box), number, amount};
}

} // namespace

const QList<ArticleField> &articleFields()
{
    // COS and the four NE fields are the only amounts, the ones readArticle shows with two
    // decimals. The fields declared without flags are checked by nothing.
    static const QList<ArticleField> fields{
        f("ART", "Text1"),         f("DES", "Text2"),         f("CPR", "Text3"),
        f("PRV", "Text4"),         f("UNI", "Text5"),         f("CRU", "Text6"),
        f("RUB", "Text7"),         f("PAC", "Text8", true),   f("STO", "Text9", true),
        f("FUC", "Text10"),        f("COS", "Text11", true, true),  f("PFL", "Text12", true),
        f("POT", "Text13", true),  f("GRP", "Text14"),        f("SIG", "Text15"),
        f("COD", "Text16"),        f("PG1", "Text20", true),  f("IV1", "Text21", true),
        f("NE1", "Text22", true, true),  f("PG2", "Text23", true),  f("IV2", "Text24", true),
        f("NE2", "Text25", true, true),  f("PG3", "Text26", true),  f("IV3", "Text27", true),
        f("NE3", "Text28", true, true),  f("PG4", "Text29", true),  f("IV4", "Text30", true),
        f("NE4", "Text31", true, true),
    };
    return fields;
}

QString articleBoxName(const QString &field)
{
    const QString u = field.toUpper();
    if (u == QLatin1String("PAC"))
        return QStringLiteral("Pack");
    if (u == QLatin1String("STO"))
        return QStringLiteral("Stock");
    return priceBoxName(u);
}

store::CodedTable articleTable()
{
    return {QStringLiteral("Articulos"), QStringLiteral("art"), QStringLiteral("ART"), QStringLiteral("00000")};
}

void verificarBlancos(ArticleTexts &texts)
{
    // The margin and VAT boxes of lists 3 and 4 are not filled here. The window turns them to "0"
    // on Enter instead.
    static const char *const fields[] = {"PAC", "STO", "COS", "PFL", "POT", "PG1",
                                         "IV1", "NE1", "PG2", "IV2", "NE2"};
    for (const char *field : fields) {
        const QString key = QLatin1String(field);
        if (texts.value(key).isEmpty())
            texts.insert(key, QStringLiteral("0"));
    }
}

void generarPrecios(ArticleTexts &texts, const QString &dateText)
{
    // The price formation works on p, so when it throws, texts is left as it was and FUC is not
    // set.
    PriceTexts p = priceTexts(texts);
    catalogue::generarPrecios(p);
    putPriceTexts(texts, p);
    texts.insert(QStringLiteral("FUC"), dateText);
}

QString calculoNeto(const ArticleTexts &texts, int list)
{
    return catalogue::calculoNeto(priceTexts(texts), list);
}

void checkNumberBoxes(const ArticleTexts &texts)
{
    for (const ArticleField &af : articleFields())
        if (af.number)
            readNumberBox(texts.value(af.field), af.field, articleBoxName(af.field));
}

ArticleTexts readArticle(const store::TableView &view)
{
    ArticleTexts texts;
    for (const ArticleField &af : articleFields()) {
        const QString v = view.value(af.field);
        // A field stored empty gets no key, so the window's showRecord leaves that box as it was.
        if (!v.isEmpty())
            texts.insert(af.field, af.amount ? fmt::amountText(v) : v);
    }
    return texts;
}

void writeArticle(store::TableView &view, const ArticleTexts &texts)
{
    // A field missing from texts is written as an empty text.
    for (const ArticleField &af : articleFields())
        view.setValue(af.field, texts.value(af.field));
}

void prepareForSave(ArticleTexts &texts, const QString &dateText)
{
    // Every step works on `out`, and texts is replaced only after the number check has passed.
    // Prices are formed before the empty boxes are filled.
    ArticleTexts out = texts;
    generarPrecios(out, dateText);
    verificarBlancos(out);
    checkNumberBoxes(out);
    texts = out;
}

} // namespace catalogue
