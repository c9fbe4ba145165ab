/*
 * Maps a Customer to and from the field names of the CLIENTES record and saves it. customerFields
 * pairs each field name with a Customer member. writeCustomer walks that list to fill the record
 * being written. saveCustomer hands writeCustomer to store::saveUnderCode on customerTable(),
 * which decides the code the record goes under and reports whether it was added, under which code,
 * and whether the proposed code was taken.
 */
#include "customers.h"

#include "store/codes.h"
#include "store/record_store.h"

namespace accounts {

const QStringList &vatCategories()
{
    static const QStringList list{QStringLiteral("RESP. INSCRIPTO"), QStringLiteral("RESP. NO INSCR."),
                                  QStringLiteral("MONOTRIBUTO"), QStringLiteral("CONS. FINAL"),
                                  QStringLiteral("EXCENTO")};
    return list;
}

QList<std::pair<QString, QString Customer::*>> customerFields()
{
    return {{QStringLiteral("COD_CLIENT"), &Customer::code},  {QStringLiteral("RAZON_SOC"), &Customer::name},
            {QStringLiteral("CUIT"), &Customer::cuit},         {QStringLiteral("DOMICILIO"), &Customer::address},
            {QStringLiteral("CIUDAD"), &Customer::city},       {QStringLiteral("COD_POSTAL"), &Customer::postalCode},
            {QStringLiteral("PROVINCIA"), &Customer::province}, {QStringLiteral("TEL_1"), &Customer::phone},
            {QStringLiteral("MAIL"), &Customer::mail},         {QStringLiteral("TEL_2"), &Customer::fax},
            {QStringLiteral("CONTACTO"), &Customer::contact},  {QStringLiteral("TIPO_IVA"), &Customer::vat}};
}

QString nextCustomerCode(store::TableView &orderedView)
{
    return store::nextCode(orderedView, QStringLiteral("COD_CLIENT"), QStringLiteral("0000"));
}

const store::CodedTable &customerTable()
{
    static const store::CodedTable table{QStringLiteral("CLIENTES"), QStringLiteral("COD_CLIENT"),
                                         QStringLiteral("COD_CLIENT"), QStringLiteral("0000")};
    return table;
}

void writeCustomer(store::TableView &record, const Customer &c)
{
    // COD_CLIENT is skipped because the code reaches store::saveUnderCode as its own argument, so
    // the record's key is never set from this loop.
    for (const auto &[field, member] : customerFields())
        if (field != QLatin1String("COD_CLIENT"))
            record.setValue(field, c.*member);
    // An empty estado leaves the stored ESTADO as it was, so an edit that does not touch the state
    // cannot blank it.
    if (!c.estado.isEmpty())
        record.setValue(QStringLiteral("ESTADO"), c.estado);
}

SaveResult saveCustomer(store::Database &db, const Customer &c, const QString &proposedCode)
{
    // The lambda captures c by reference and is only used inside this call, while c is still
    // alive.
    const store::SaveUnderCode saved =
        store::saveUnderCode(db, customerTable(), c.code, proposedCode,
                             [&c](store::TableView &record) { writeCustomer(record, c); });
    return {saved.added, saved.code, saved.codeTaken};
}

} // namespace accounts
