/*
 * Defines the four printed listings of articles, customers, suppliers and delivery notes as
 * ReportDef values. Each private builder fills in the window name, title, database file, SQL
 * query, page width, shared margins, column positions and page-number positions. The public
 * accessors build their definition once, on first call, as a function-local static. They return a
 * reference that stays valid for the rest of the program.
 */
#include "listings.h"

#include "store/catalogue.h"

namespace reports {

namespace {

// The same margins for all four.
constexpr Margins kMargins{1000, 1440, 1000, 800};

ReportDef articulos()
{
    ReportDef d;
    d.objectName = QStringLiteral("ListadoArticulos");
    d.title = QStringLiteral("LISTADO DE ARTICULOS:");
    d.fileName = store::files::Articulos;
    // Rows whose DES is the two-character text of two double quotes are left out; results are
    // ordered by description.
    d.query = QStringLiteral("SELECT ART, DES, NE1, NE2, SIG FROM Articulos WHERE (DES <> '\"\"') ORDER BY DES");
    d.pageWidth = 8970;
    d.margins = kMargins;
    d.dateAt = 7290;
    // Each column gives its heading and position, then the field and its position, and a last
    // number that is nonzero only for the description column. Here the description heading sits at
    // 1260 and its field at 1230.
    d.columns = {{QStringLiteral("CODIGO:"), 225, QStringLiteral("ART"), 240, 0},
                 {QStringLiteral("DESCRIPCION:"), 1260, QStringLiteral("DES"), 1230, 4665},
                 {QStringLiteral("SIG:"), 5895, QStringLiteral("SIG"), 5925, 0},
                 {QStringLiteral("PL1:"), 6780, QStringLiteral("NE1"), 6795, 0},
                 {QStringLiteral("PL2:"), 7755, QStringLiteral("NE2"), 7740, 0}};
    d.pageLabelAt = 7350;
    d.pageNumberAt = 8220;
    return d;
}

ReportDef clientes()
{
    ReportDef d;
    d.objectName = QStringLiteral("ListadoClientes");
    d.title = QStringLiteral("LISTADO DE CLIENTES:");
    d.fileName = store::files::Clientes;
    // Customers are listed by name with their balance, which storeDocument raises for delivery
    // notes.
    d.query = QStringLiteral("SELECT COD_CLIENT, CUIT, RAZON_SOC, SALDO FROM CLIENTES ORDER BY RAZON_SOC");
    d.pageWidth = 8970;
    d.margins = kMargins;
    d.dateAt = 7290;
    d.columns = {{QStringLiteral("CODIGO:"), 180, QStringLiteral("COD_CLIENT"), 195, 0},
                 {QStringLiteral("DESCRIPCION:"), 1260, QStringLiteral("RAZON_SOC"), 1290, 4860},
                 {QStringLiteral("CUIT:"), 6285, QStringLiteral("CUIT"), 6300, 0},
                 {QStringLiteral("SALDO:"), 7875, QStringLiteral("SALDO"), 7875, 0}};
    d.pageLabelAt = 7500;
    d.pageNumberAt = 8400;
    return d;
}

ReportDef proveedores()
{
    ReportDef d;
    d.objectName = QStringLiteral("ListadoProveedores");
    d.title = QStringLiteral("LISTADO DE PROVEEDORES:");
    d.fileName = store::files::Proveedores;
    d.query = QStringLiteral("SELECT COD_PROV, CUIT, RAZON_SOC, TIPO_IVA FROM Proveedores ORDER BY RAZON_SOC");
    d.pageWidth = 8970;
    d.margins = kMargins;
    d.dateAt = 7290;
    d.columns = {{QStringLiteral("CODIGO:"), 225, QStringLiteral("COD_PROV"), 180, 0},
                 {QStringLiteral("DESCRIPCION:"), 1260, QStringLiteral("RAZON_SOC"), 1260, 4830},
                 {QStringLiteral("TIPO:"), 6225, QStringLiteral("TIPO_IVA"), 6240, 0},
                 {QStringLiteral("CUIT:"), 7380, QStringLiteral("CUIT"), 7470, 0}};
    d.pageLabelAt = 7515;
    d.pageNumberAt = 8400;
    return d;
}

ReportDef remitos()
{
    ReportDef d;
    d.objectName = QStringLiteral("ListadoRemitos");
    d.title = QStringLiteral("LISTADO DE REMITOS:");
    // Lines are joined with Consultas, which supplies the customer and the date range. A line is
    // listed when its cod_cli matches and its fechaf lies between fecha1 and fecha2 inclusive, so
    // only lines that carry fechaf can appear.
    d.fileName = store::files::CtasCtes;
    // Lines of one day keep the order of their notes and, within a note,
    // the order they were written in.
    d.query = QStringLiteral(
        "SELECT CtasCtes1.can_art, CtasCtes1.cod_art, CtasCtes1.cod_cli, CtasCtes1.des_art, CtasCtes1.fecha, "
        "CtasCtes1.numero, CtasCtes1.pr1_art, CtasCtes1.pr2_art FROM Consultas, CtasCtes1 "
        "WHERE Consultas.cod_cli = CtasCtes1.cod_cli AND Consultas.fecha1 <= CtasCtes1.fechaf "
        "AND Consultas.fecha2 >= CtasCtes1.fechaf ORDER BY CtasCtes1.fecha, CtasCtes1.numero, CtasCtes1.rowid");
    // Wider than the other three listings (9345 against 8970), so its date and page positions sit
    // further right.
    d.pageWidth = 9345;
    d.margins = kMargins;
    d.dateAt = 7770;
    d.columns = {{QStringLiteral("NºRemit."), 75, QStringLiteral("numero"), 30, 0},
                 {QStringLiteral("Fecha"), 930, QStringLiteral("fecha"), 840, 0},
                 {QStringLiteral("Codigo"), 1785, QStringLiteral("cod_art"), 1920, 0},
                 {QStringLiteral("Descripcion"), 2715, QStringLiteral("des_art"), 2790, 4110},
                 {QStringLiteral("Cant"), 6915, QStringLiteral("can_art"), 6915, 0},
                 {QStringLiteral("Unit"), 7605, QStringLiteral("pr1_art"), 7440, 0},
                 {QStringLiteral("Total"), 8355, QStringLiteral("pr2_art"), 8160, 0}};
    d.pageLabelAt = 7575;
    d.pageNumberAt = 8400;
    // Only this listing draws a rule under the headings and a total box, tied to the pr2_art line
    // totals.
    d.ruleUnderHeadings = true;
    d.total = TotalBox{6780, 2295, QStringLiteral("Total"), QStringLiteral("pr2_art")};
    return d;
}

} // namespace

// Built on first use and shared afterwards; C++ initialises the static once, even when first calls
// happen concurrently.
const ReportDef &listadoArticulos()
{
    static const ReportDef d = articulos();
    return d;
}

const ReportDef &listadoClientes()
{
    static const ReportDef d = clientes();
    return d;
}

const ReportDef &listadoProveedores()
{
    static const ReportDef d = proveedores();
    return d;
}

const ReportDef &listadoRemitos()
{
    static const ReportDef d = remitos();
    return d;
}

} // namespace reports
