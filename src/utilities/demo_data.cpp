/*
 * Builds a complete demo shop in a database folder from fixed tables of categories, suppliers and
 * customers. fillDemo writes users, categories, suppliers, articles, customers and then documents,
 * in that order. The order matters because documents read article prices by code and charge
 * delivery-note totals to customer balances. One QRandomGenerator with a fixed seed is shared by
 * article generation and by document line picking. Each fill function opens its own file from the
 * folder and writes its rows through a TableView. All of them except the user fill do this inside
 * a transaction that is committed at the end.
 */
#include "demo_data.h"

#include "catalogue/price_formation.h"
#include "common/formats.h"
#include "common/services.h"
#include "store/database_folder.h"

#include <QRandomGenerator>

namespace demo {

namespace {

using store::TableView;

// One product family. Every item is combined with every size to make one article, so the first
// entry gives 6 × 7 = 42 articles. Costs are drawn between minCost and maxCost, and vat is the
// rate used for all four price lists. supplier must match a code in kSuppliers for the article to
// carry a supplier name.
struct Category {
    const char *code;
    const char *name;
    const char *supplier;   // supplier code
    std::initializer_list<const char *> items;
    std::initializer_list<const char *> sizes;
    double minCost;
    double maxCost;
    double vat;
};

// A hardware shop: every item comes in several sizes or variants.
const Category kCategories[] = {
    {"0001", "TORNILLERIA", "0001",
     {"TORNILLO AUTOPERFORANTE", "TORNILLO MADERA CABEZA FRESADA", "BULON CABEZA HEXAGONAL", "TUERCA HEXAGONAL",
      "ARANDELA PLANA", "TARUGO NYLON"},
     {"4 MM", "6 MM", "8 MM", "10 MM", "12 MM", "1/4\"", "3/8\""}, 0.15, 3.5, 21},
    {"0002", "HERRAMIENTAS MANUALES", "0002",
     {"MARTILLO CARPINTERO", "DESTORNILLADOR PLANO", "DESTORNILLADOR PHILLIPS", "PINZA UNIVERSAL", "LLAVE FRANCESA",
      "SERRUCHO", "CINTA METRICA"},
     {"CHICO", "MEDIANO", "GRANDE", "PROFESIONAL"}, 1200, 18000, 21},
    {"0003", "ELECTRICIDAD", "0003",
     {"CABLE UNIPOLAR", "TOMACORRIENTE DOBLE", "LLAVE DE LUZ", "LAMPARA LED", "CINTA AISLADORA", "FICHA MACHO"},
     {"1 MM", "1,5 MM", "2,5 MM", "10 W", "20 A", "BLANCO", "NEGRO"}, 150, 4500, 21},
    {"0004", "PLOMERIA", "0004",
     {"CAÑO PVC", "CODO PVC", "CUPLA PVC", "CANILLA ESFERICA", "TEFLON", "SIFON"},
     {"1/2\"", "3/4\"", "1\"", "40 MM", "50 MM", "110 MM"}, 180, 9000, 21},
    {"0005", "PINTURERIA", "0005",
     {"LATEX INTERIOR", "ESMALTE SINTETICO", "PINCEL", "RODILLO LANA", "LIJA AL AGUA", "DILUYENTE"},
     {"1 LT", "4 LT", "10 LT", "N 10", "N 20", "N 180"}, 300, 38000, 21},
    {"0006", "JARDINERIA", "0006",
     {"MANGUERA", "PALA PUNTA", "RASTRILLO", "TIJERA DE PODAR", "REGADERA"},
     {"15 M", "25 M", "STANDARD", "REFORZADA"}, 900, 21000, 21},
    {"0007", "ADHESIVOS Y SELLADORES", "0007",
     {"SILICONA", "ADHESIVO CONTACTO", "CINTA DE PAPEL", "MASILLA", "PEGAMENTO INSTANTANEO"},
     {"50 GR", "280 ML", "1 KG", "18 MM", "24 MM"}, 250, 6000, 21},
    {"0008", "CERRAJERIA", "0008",
     {"CANDADO BRONCE", "CERRADURA EMBUTIR", "BISAGRA", "PASADOR", "CADENA GALVANIZADA"},
     {"30 MM", "40 MM", "50 MM", "ZINCADA", "POR METRO"}, 400, 15000, 10.5},
};

// vat is a short tax category code written to TIPO_IVA as it stands. Suppliers 0009 and 0010 are
// named by no category, so they appear only in the supplier file.
struct Supplier {
    const char *code;
    const char *name;
    const char *cuit;
    const char *vat;
    const char *city;
};

const Supplier kSuppliers[] = {
    {"0001", "BULONERA DEL PLATA S.A.", "30-70845123-8", "RI", "AVELLANEDA"},
    {"0002", "HERRAMIENTAS ANDINAS S.R.L.", "30-71234567-1", "RI", "ROSARIO"},
    {"0003", "ELECTRO SUR DISTRIBUIDORA", "30-68542317-7", "RI", "LANUS"},
    {"0004", "HIDRAULICA MORENO", "20-22456789-9", "MO", "MORENO"},
    {"0005", "PINTURAS DEL OESTE S.A.", "30-70011224-8", "RI", "MORON"},
    {"0006", "VIVERO Y HERRAMIENTAS LUJAN", "27-18765432-2", "MO", "LUJAN"},
    {"0007", "QUIMICA INDUSTRIAL NORTE", "30-65432178-3", "RI", "SAN MARTIN"},
    {"0008", "CERRAJERIA MAYORISTA CENTRO", "30-71555666-5", "EX", "CAPITAL FEDERAL"},
    {"0009", "IMPORTADORA PACIFICO", "30-71999888-3", "RI", "CAPITAL FEDERAL"},
    {"0010", "DON ROQUE FERRETERO", "20-10987654-3", "CF", "MERLO"},
};

// Fields go one to one into the customer file, except that state is written to ESTADO. Customer
// codes are not held here; they come from the position in kCustomers, starting at 0001.
struct Customer {
    const char *name;
    const char *cuit;
    const char *vat;
    const char *address;
    const char *city;
    const char *province;
    const char *state;
};

// The position in this table fixes each customer's code. fillDocuments charges delivery notes to
// codes 0001, 0002, 0006 and 0011, so reordering entries changes whose balance grows. The entry
// with empty address, city and province also gets no postal code.
const Customer kCustomers[] = {
    {"CONSTRUCTORA RIVADAVIA S.A.", "30-70654321-6", "RESP. INSCRIPTO", "AV. RIVADAVIA 12450", "RAMOS MEJIA", "BUENOS AIRES", "HABILITADA"},
    {"GOMEZ JUAN CARLOS", "20-17345678-7", "MONOTRIBUTO", "BELGRANO 455", "HAEDO", "BUENOS AIRES", "HABILITADA"},
    {"PEREZ MARIA ESTHER", "27-22987654-1", "MONOTRIBUTO", "SAN MARTIN 1020", "MORON", "BUENOS AIRES", "HABILITADA"},
    {"COOPERADORA ESCUELA 14", "30-68123456-6", "EXCENTO", "ALSINA 300", "CASTELAR", "BUENOS AIRES", "HABILITADA"},
    {"FERNANDEZ ROBERTO", "18.456.789", "CONS. FINAL", "LAS HERAS 78", "ITUZAINGO", "BUENOS AIRES", "HABILITADA"},
    {"ELECTRICIDAD LOS ANDES S.R.L.", "30-71098766-8", "RESP. INSCRIPTO", "SARMIENTO 2201", "SAN JUSTO", "BUENOS AIRES", "HABILITADA"},
    {"MARTINEZ ANA LAURA", "27-30111222-5", "MONOTRIBUTO", "MITRE 880", "HURLINGHAM", "BUENOS AIRES", "SUSPENDIDA"},
    {"IBAÑEZ JORGE", "20-25333444-5", "RESP. NO INSCR.", "CORRIENTES 1500", "MERLO", "BUENOS AIRES", "HABILITADA"},
    {"SANCHEZ PABLO", "25.678.901", "CONS. FINAL", "", "", "", "HABILITADA"},
    {"PINTURERIA EL ARCO IRIS", "30-70777888-8", "RESP. INSCRIPTO", "AV. GAONA 3300", "CIUDADELA", "BUENOS AIRES", "HABILITADA"},
    {"LOPEZ HERMANOS S.H.", "30-71222333-9", "RESP. INSCRIPTO", "ROCA 45", "PASO DEL REY", "BUENOS AIRES", "HABILITADA"},
    {"GARCIA SUSANA", "27-16555777-3", "MONOTRIBUTO", "ESPAÑA 632", "MORENO", "BUENOS AIRES", "HABILITADA"},
    {"FUNDACION MANOS UNIDAS", "30-69888111-5", "EXCENTO", "URQUIZA 90", "LIBERTAD", "BUENOS AIRES", "HABILITADA"},
    {"ROMERO DIEGO", "30.222.111", "CONS. FINAL", "COLON 1200", "MARCOS PAZ", "BUENOS AIRES", "HABILITADA"},
    {"ACOSTA Y CIA S.R.L.", "30-70333999-5", "RESP. INSCRIPTO", "AV. DE MAYO 777", "RAMOS MEJIA", "BUENOS AIRES", "SUSPENDIDA"},
    {"BENITEZ CLAUDIA", "27-28444556-8", "MONOTRIBUTO", "LAVALLE 56", "PADUA", "BUENOS AIRES", "HABILITADA"},
    {"GARAGE EL TRIUNFO", "30-71666555-7", "RESP. INSCRIPTO", "RUTA 7 KM 38", "GENERAL RODRIGUEZ", "BUENOS AIRES", "HABILITADA"},
    {"TORRES MIGUEL ANGEL", "20-14222999-5", "RESP. NO INSCR.", "PUEYRREDON 400", "LUJAN", "BUENOS AIRES", "HABILITADA"},
};

// Formats quantities, stock, margins and rates through fmt::plainNumber, with no fixed pattern.
QString num(double v)
{
    return fmt::plainNumber(v);
}

// Field names here are ASCII literals, so Latin-1 conversion is enough; values arrive already
// converted by the caller.
void set(TableView &v, const char *field, const QString &text)
{
    v.setValue(QString::fromLatin1(field), text);
}

void fillCategories(const store::DatabaseFolder &folder)
{
    auto db = folder.open(store::files::Rubros);
    store::Transaction tx(*db);
    TableView v(*db, QStringLiteral("Rubros"));
    // One row per category in table order, so the category codes are exactly the ones written in
    // kCategories.
    for (const Category &c : kCategories) {
        v.addNew();
        set(v, "COD_RUB", QString::fromLatin1(c.code));
        set(v, "DESCRI", QString::fromUtf8(c.name));
        v.update();
    }
    tx.commit();
}

void fillSuppliers(const store::DatabaseFolder &folder)
{
    auto db = folder.open(store::files::Proveedores);
    store::Transaction tx(*db);
    TableView v(*db, QStringLiteral("Proveedores"));
    // n counts rows from 1 and feeds every made-up contact field, so each supplier gets distinct
    // values. For n = 1 the address is CALLE 1 117, the postal code 1703 and the phone
    // 011-4607-1131; odd and even rows alternate between the two contact names.
    int n = 0;
    for (const Supplier &s : kSuppliers) {
        v.addNew();
        set(v, "COD_PROV", QString::fromLatin1(s.code));
        set(v, "RAZON_SOC", QString::fromUtf8(s.name));
        set(v, "CUIT", QString::fromLatin1(s.cuit));
        set(v, "TIPO_IVA", QString::fromLatin1(s.vat));
        // Incremented before the derived fields, so the first supplier uses n = 1 rather than 0.
        ++n;
        set(v, "DOMICILIO", QStringLiteral("CALLE %1 %2").arg(n).arg(100 * n + 17));
        set(v, "CIUDAD", QString::fromUtf8(s.city));
        set(v, "COD_POSTAL", QString::number(1700 + n * 3));
        set(v, "PROVINCIA", QStringLiteral("BUENOS AIRES"));
        set(v, "TEL_1", QStringLiteral("011-4%1-%2").arg(600 + n * 7).arg(1000 + n * 131));
        set(v, "MAIL", QStringLiteral("VENTAS%1@PROVEEDOR.COM.AR").arg(n));
        set(v, "CONTACTO", n % 2 ? QStringLiteral("SR. ALVAREZ") : QStringLiteral("SRA. DOMINGUEZ"));
        v.update();
    }
    tx.commit();
}

// Returns the number of articles written, which is also the highest article code because codes run
// from 1 without gaps. With the tables as they are that is 254, and fillDocuments relies on it to
// draw valid codes.
int fillArticles(const store::DatabaseFolder &folder, QRandomGenerator &rng)
{
    auto db = folder.open(store::files::Articulos);
    store::Transaction tx(*db);
    TableView v(*db, QStringLiteral("Articulos"));
    // Every article gets today's date in FUC, formatted once before the loop.
    const QString today = fmt::formatDate(services::today());
    int code = 0;
    for (const Category &c : kCategories) {
        const Supplier *supplier = nullptr;
        // Linear search for the category's supplier. If no code matches, supplier stays null and
        // PRV is written empty.
        for (const Supplier &s : kSuppliers)
            if (qstrcmp(s.code, c.supplier) == 0)
                supplier = &s;
        for (const char *item : c.items) {
            for (const char *size : c.sizes) {
                ++code;
                // Cost is drawn uniformly in [minCost, maxCost) and rounded to cents. In the first
                // category a draw of 0.25 gives 0.15 + 0.25 × 3.35 = 0.9875, then 98.75, rounded
                // to 99, so 0.99.
                const double cost = std::round((c.minCost + rng.generateDouble() * (c.maxCost - c.minCost)) * 100) / 100;
                // Every third code gets 5 as the extra value passed to finalPriceText and stored
                // in POT; all other codes get 0.
                const double other = (code % 3 == 0) ? 5 : 0;
                // Lists 1 and 2 always have margins 40 and 30. List 3 gets 25 only on multiples of
                // 4, and list 4 gets 20 only on multiples of 5. So code 20 has all four (40, 30,
                // 25, 20), while code 7 has only the first two.
                const double margins[4] = {40, 30, code % 4 == 0 ? 25.0 : 0.0, code % 5 == 0 ? 20.0 : 0.0};
                // Item and size are joined with a space; DES keeps at most the first 40 characters
                // of the result.
                const QString description = QString::fromUtf8(item) + QLatin1Char(' ') + QString::fromUtf8(size);
                v.addNew();
                set(v, "ART", fmt::formatNumber(code, QStringLiteral("00000")));
                set(v, "DES", description.left(40));
                set(v, "CPR", QString::fromLatin1(c.supplier));
                set(v, "PRV", supplier ? QString::fromUtf8(supplier->name) : QString());
                set(v, "UNI", QStringLiteral("UNIDAD"));
                set(v, "CRU", QString::fromLatin1(c.code));
                set(v, "RUB", QString::fromUtf8(c.name));
                set(v, "PAC", num(code % 2 ? 1 : 10));
                set(v, "STO", num(rng.bounded(0, 250)));
                set(v, "FUC", today);
                set(v, "COS", fmt::formatNumber(cost, QStringLiteral("0.00")));
                set(v, "PFL", num(code % 4 == 0 ? 3 : 0));
                set(v, "POT", num(other));
                set(v, "GRP", QString());
                // Every seventh article gets a short code made of the first two letters of the
                // category name and the code modulo 1000. Article 7 is in the first category, so
                // it gets TO7.
                if (code % 7 == 0)
                    set(v, "SIG", QStringLiteral("%1%2").arg(QString::fromLatin1(c.name).left(2)).arg(code % 1000));
                // Codes 1, 4, 7 and so on get a bar code of 1000000000 + code × 7919 after the
                // prefix. That makes 13 characters for every code up to 254; code 1 gives
                // 7791000007919.
                if (code % 3 == 1) {
                    // EAN-13 style: country 779, then the article code.
                    set(v, "COD", QStringLiteral("779%1").arg(1000000000LL + code * 7919LL));
                }
                // Field names of the four price lists, indexed alongside margins. List k stores
                // its margin, the category's VAT rate and the final price text from
                // catalogue::finalPriceText.
                static const char *pg[] = {"PG1", "PG2", "PG3", "PG4"};
                static const char *iv[] = {"IV1", "IV2", "IV3", "IV4"};
                static const char *ne[] = {"NE1", "NE2", "NE3", "NE4"};
                for (int k = 0; k < 4; ++k) {
                    set(v, pg[k], num(margins[k]));
                    set(v, iv[k], num(c.vat));
                    set(v, ne[k], catalogue::finalPriceText(cost, other, margins[k], c.vat));
                }
                v.update();
            }
        }
    }
    tx.commit();
    return code;
}

void fillCustomers(const store::DatabaseFolder &folder)
{
    auto db = folder.open(store::files::Clientes);
    store::Transaction tx(*db);
    TableView v(*db, QStringLiteral("CLIENTES"));
    int n = 0;
    // Every balance starts at zero and storeDocument later adds delivery-note totals to it, so
    // this must run before fillDocuments.
    for (const Customer &c : kCustomers) {
        // Counted before use, so codes start at 0001. n also drives the postal code, phone and
        // mail: n = 1 gives postal code 1704 and phone 011-4411-2097. Every third customer gets no
        // mail, and the postal code is left empty when the city is.
        ++n;
        v.addNew();
        set(v, "COD_CLIENT", fmt::formatNumber(n, QStringLiteral("0000")));
        set(v, "RAZON_SOC", QString::fromUtf8(c.name));
        set(v, "CUIT", QString::fromLatin1(c.cuit));
        set(v, "TIPO_IVA", QString::fromUtf8(c.vat));
        set(v, "DOMICILIO", QString::fromUtf8(c.address));
        set(v, "CIUDAD", QString::fromUtf8(c.city));
        set(v, "COD_POSTAL", *c.city ? QString::number(1700 + n * 4) : QString());
        set(v, "PROVINCIA", QString::fromUtf8(c.province));
        set(v, "TEL_1", QStringLiteral("011-4%1-%2").arg(400 + n * 11).arg(2000 + n * 97));
        set(v, "MAIL", n % 3 ? QStringLiteral("CLIENTE%1@CORREO.COM.AR").arg(n) : QString());
        set(v, "CONTACTO", QString());
        set(v, "SALDO", QStringLiteral("0"));
        set(v, "ESTADO", QString::fromLatin1(c.state));
        v.update();
    }
    tx.commit();
}

// One document line, held as the text that will be stored. total is parsed back by storeDocument
// to build the header total.
struct Line {
    QString code, description, quantity, price, total;
};

// Stores one document (header and lines) in the given document file; for
// delivery notes also charges the customer's balance.
void storeDocument(store::Database &db, const QString &number, const QDate &date, const QString &customer,
                   const QString &name, const QString &vat, const QString &cuit, const QList<Line> &lines,
                   bool deliveryNote, store::Database *customers)
{
    // The header total is the sum of the line totals parsed back from text. A total that does not
    // parse counts as 0, and a document with no lines totals 0.00.
    double total = 0;
    for (const Line &l : lines)
        total += fmt::parseNumber(l.total).value_or(0);
    const QString totalText = fmt::formatNumber(total, QStringLiteral("0.00"));
    const QString dateText = fmt::formatDate(date);

    // Header and lines are written under one transaction on the document file. The header goes to
    // CtasCtes and each line to CtasCtes1 with the same numero, which is what ties them together.
    store::Transaction tx(db);
    TableView head(db, QStringLiteral("CtasCtes"));
    head.addNew();
    head.setValue(QStringLiteral("numero"), number);
    head.setValue(QStringLiteral("fecha"), dateText);
    // Only delivery notes get fechaf, on the header and on every line. The remitos listing selects
    // lines by CtasCtes1.fechaf, so a line without it never appears there.
    if (deliveryNote)
        head.setValue(QStringLiteral("fechaf"), dateText);
    head.setValue(QStringLiteral("cod_cli"), customer);
    head.setValue(QStringLiteral("des_cli"), name);
    head.setValue(QStringLiteral("tipo_iva"), vat);
    head.setValue(QStringLiteral("cuit"), cuit);
    head.setValue(QStringLiteral("total"), totalText);
    head.update();
    TableView body(db, QStringLiteral("CtasCtes1"));
    for (const Line &l : lines) {
        body.addNew();
        body.setValue(QStringLiteral("numero"), number);
        body.setValue(QStringLiteral("cod_art"), l.code);
        body.setValue(QStringLiteral("des_art"), l.description);
        body.setValue(QStringLiteral("can_art"), l.quantity);
        body.setValue(QStringLiteral("pr1_art"), l.price);
        body.setValue(QStringLiteral("pr2_art"), l.total);
        if (deliveryNote) {
            body.setValue(QStringLiteral("ref_pre"), QStringLiteral("1"));
            body.setValue(QStringLiteral("fechaf"), dateText);
        }
        body.setValue(QStringLiteral("fecha"), dateText);
        body.setValue(QStringLiteral("cod_cli"), customer);
        body.setValue(QStringLiteral("pagado"), QStringLiteral("no"));
        body.update();
    }
    tx.commit();

    // The balance is charged in a separate transaction on the customer file, after the document is
    // committed. A customer code that the index does not find leaves every balance untouched.
    if (deliveryNote && customers) {
        store::Transaction charge(*customers);
        TableView c(*customers, QStringLiteral("CLIENTES"));
        c.setIndex(QStringLiteral("COD_CLIENT"));
        if (c.seek(customer)) {
            c.edit();
            // The new balance is the stored SALDO plus this document's total, so two notes for the
            // same customer add up; 0001 is charged twice by fillDocuments.
            c.setValue(QStringLiteral("SALDO"), fmt::plainNumber(c.number(QStringLiteral("SALDO")) + total));
            c.update();
        }
        charge.commit();
    }
}

void fillDocuments(const store::DatabaseFolder &folder, int articleCount, QRandomGenerator &rng)
{
    auto articlesDb = folder.open(store::files::Articulos);
    TableView art(*articlesDb, QStringLiteral("Articulos"));
    art.setIndex(QStringLiteral("art"));
    // Draws count article codes between 1 and articleCount, formatted like the codes fillArticles
    // wrote, and skips any the index does not find. A document can therefore have fewer lines than
    // asked. Each line takes 1 to 5 units at the NE1 price, so 3 units at 12.50 give a line total
    // of 37.5 formatted with the 0.00 pattern.
    auto pickLines = [&](int count) {
        QList<Line> lines;
        for (int i = 0; i < count; ++i) {
            const QString code = fmt::formatNumber(rng.bounded(1, articleCount + 1), QStringLiteral("00000"));
            if (!art.seek(code))
                continue;
            const double qty = double(rng.bounded(1, 6));
            const double price = art.number(QStringLiteral("NE1"));
            lines.append({code, art.value(QStringLiteral("DES")), fmt::plainNumber(qty),
                          art.value(QStringLiteral("NE1")), fmt::formatNumber(qty * price, QStringLiteral("0.00"))});
        }
        return lines;
    };

    const QDate today = services::today();
    auto tickets = folder.open(store::files::Tickets);
    // Four tickets numbered 000001 to 000004 in the ticket file, dated from four days ago up to
    // yesterday and asking for 3 to 6 lines. They go to customer 0001 under a fixed consumer name
    // and charge no balance.
    for (int n = 1; n <= 4; ++n)
        storeDocument(*tickets, fmt::formatNumber(n, QStringLiteral("000000")), today.addDays(n - 5),
                      QStringLiteral("0001"), QStringLiteral("CONSUMIDOR FINAL"), QStringLiteral("C.F."),
                      QStringLiteral("0"), pickLines(2 + n), false, nullptr);

    auto notes = folder.open(store::files::CtasCtes);
    auto customers = folder.open(store::files::Clientes);
    // Customers of the five delivery notes. 0001 appears twice, so its balance receives two
    // totals. Note n is dated 20 − 4n days back, from 16 days ago to today, and numbering restarts
    // at 000001 in this file.
    const char *noteCustomers[] = {"0001", "0002", "0006", "0001", "0011"};
    int n = 0;
    for (const char *code : noteCustomers) {
        ++n;
        // Name, VAT category and CUIT are copied into the note header from the customer row found
        // by code.
        TableView c(*customers, QStringLiteral("CLIENTES"));
        c.setIndex(QStringLiteral("COD_CLIENT"));
        c.seek(QString::fromLatin1(code));
        storeDocument(*notes, fmt::formatNumber(n, QStringLiteral("000000")), today.addDays(-20 + 4 * n),
                      QString::fromLatin1(code), c.value(QStringLiteral("RAZON_SOC")),
                      c.value(QStringLiteral("TIPO_IVA")), c.value(QStringLiteral("CUIT")), pickLines(3),
                      true, customers.get());
    }
}

// Adds one counter-sales user to Usuarios in the options file; unlike the other fills it writes
// without a transaction.
void fillUsers(const store::DatabaseFolder &folder)
{
    auto db = folder.open(store::files::Opcion);
    TableView v(*db, QStringLiteral("Usuarios"));
    v.addNew();
    set(v, "usuario", QStringLiteral("VENDEDOR"));
    set(v, "contrasena", QStringLiteral("MOSTRADOR"));
    set(v, "descripcion", QStringLiteral("VENDEDOR DE MOSTRADOR"));
    set(v, "dni", QStringLiteral("28111222"));
    set(v, "internet", QStringLiteral("No"));
    v.update();
}

} // namespace

// Opens the folder at the given path and fills it through the other overload.
void fillDemo(const QString &folderPath)
{
    fillDemo(store::DatabaseFolder(folderPath));
}

void fillDemo(const store::DatabaseFolder &folder)
{
    // A fixed seed gives the same sequence of draws on every run, so costs, stock and document
    // lines repeat exactly. Adding or reordering draws in fillArticles also changes the documents,
    // because both use this generator.
    QRandomGenerator rng(20261211);
    fillUsers(folder);
    fillCategories(folder);
    fillSuppliers(folder);
    // The highest article code, which fillDocuments needs to draw codes that exist.
    const int articles = fillArticles(folder, rng);
    fillCustomers(folder);
    fillDocuments(folder, articles, rng);
}

} // namespace demo
