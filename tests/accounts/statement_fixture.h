/*
 * Fills a temporary database folder with articles, customers and delivery-note lines and headers
 * for the statement's tests, and reads values back from it for their checks. Each writing helper
 * opens the file it needs, adds one record through a TableView and commits it with update(), so a
 * record is stored before the helper returns and a later open sees it. column reads one field of a
 * whole table in rowid order, and customerField reads one field of one customer by code. Every
 * helper works on the same temp member, so a test's records all share one folder.
 */
#pragma once

#include "store/database_folder.h"
#include "store/record_store.h"
#include "test_support.h"

#include <QString>

// A database folder with articles, customers and delivery-note lines for
// the statement's tests.
struct StatementFixture {
    TempDatabaseFolder temp;

    void article(const QString &code, const QString &ne1, const QString &description = QStringLiteral("ARTICULO"))
    {
        auto db = temp.open(store::files::Articulos);
        store::TableView v(*db, QStringLiteral("Articulos"));
        v.addNew();
        v.setValue(QStringLiteral("ART"), code);
        v.setValue(QStringLiteral("DES"), description);
        v.setValue(QStringLiteral("NE1"), ne1);
        v.update();
    }

    void customer(const QString &code, const QString &name, const QString &saldo)
    {
        auto db = temp.open(store::files::Clientes);
        store::TableView v(*db, QStringLiteral("CLIENTES"));
        v.addNew();
        v.setValue(QStringLiteral("COD_CLIENT"), code);
        v.setValue(QStringLiteral("RAZON_SOC"), name);
        // Every customer gets the same tax number and VAT category; only the code, name and
        // balance vary.
        v.setValue(QStringLiteral("CUIT"), QStringLiteral("20-17345678-4"));
        v.setValue(QStringLiteral("TIPO_IVA"), QStringLiteral("CONS. FINAL"));
        v.setValue(QStringLiteral("SALDO"), saldo);
        v.update();
    }

    struct Line {
        // list defaults to "1" and is stored as ref_pre unless a test sets it.
        QString numero, customer, article, quantity, unit, total, date, list = QStringLiteral("1");
    };
    void line(const Line &l)
    {
        auto db = temp.open(store::files::CtasCtes);
        store::TableView v(*db, QStringLiteral("CtasCtes1"));
        v.addNew();
        v.setValue(QStringLiteral("numero"), l.numero);
        v.setValue(QStringLiteral("cod_art"), l.article);
        // The article's description is derived from its code, so article "12" is written as "ART
        // 12".
        v.setValue(QStringLiteral("des_art"), QStringLiteral("ART ") + l.article);
        v.setValue(QStringLiteral("can_art"), l.quantity);
        v.setValue(QStringLiteral("pr1_art"), l.unit);
        v.setValue(QStringLiteral("pr2_art"), l.total);
        v.setValue(QStringLiteral("ref_pre"), l.list);
        v.setValue(QStringLiteral("fecha"), l.date);
        // Both date fields take the same value.
        v.setValue(QStringLiteral("fechaf"), l.date);
        v.setValue(QStringLiteral("cod_cli"), l.customer);
        // Every line is written as not paid.
        v.setValue(QStringLiteral("pagado"), QStringLiteral("no"));
        v.update();
    }

    void header(const QString &numero, const QString &customer, const QString &total, const QString &date)
    {
        auto db = temp.open(store::files::CtasCtes);
        store::TableView v(*db, QStringLiteral("CtasCtes"));
        v.addNew();
        v.setValue(QStringLiteral("numero"), numero);
        v.setValue(QStringLiteral("cod_cli"), customer);
        v.setValue(QStringLiteral("total"), total);
        v.setValue(QStringLiteral("fecha"), date);
        v.setValue(QStringLiteral("fechaf"), date);
        v.update();
    }

    // Every value of one column of a table, in the order written.
    QStringList column(const QString &file, const QString &table, const QString &field) const
    {
        auto db = temp.open(file);
        // field and table are pasted into the select as they are, so they must be plain names.
        store::QueryView q(*db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(field, table));
        QStringList values;
        for (int r = 0; r < q.rowCount(); ++r)
            values << q.value(r, 0);
        return values;
    }

    QString customerField(const QString &code, const QString &field) const
    {
        auto db = temp.open(store::files::Clientes);
        store::TableView v(*db, QStringLiteral("CLIENTES"));
        v.setIndex(QStringLiteral("COD_CLIENT"));
        return v.seek(code) ? v.value(field) : QStringLiteral("<none>");
    }
};
