/*
 * Converts supplier records to the supplier window's box texts and back, and translates the VAT
 * category between the two letters stored in TIPO_IVA and the combo's list entries. Codes and the
 * customers' category texts are paired by position, so each translation goes through an index that
 * vatCodes and vatEntries share.
 */
#include "suppliers.h"

#include "accounts/customers.h"
#include "store/record_store.h"

namespace suppliers {

namespace {

const QString kTipoIva = QStringLiteral("TIPO_IVA");

// The two-letter codes, in the order of the customers' category texts.
const QStringList &vatCodes()
{
    static const QStringList codes{QStringLiteral("RI"), QStringLiteral("RN"), QStringLiteral("MO"),
                                   QStringLiteral("CF"), QStringLiteral("EX")};
    return codes;
}

} // namespace

const store::CodedTable &supplierTable()
{
    static const store::CodedTable table{QStringLiteral("Proveedores"), QStringLiteral("COD_PROV"),
                                         QStringLiteral("COD_PROV"), QStringLiteral("0000")};
    return table;
}

const QStringList &boxFields()
{
    // The order is the box order, Text1 to Text11; writeSupplier and readSupplier pair each field
    // with the box at the same index.
    static const QStringList fields{
        QStringLiteral("COD_PROV"),   QStringLiteral("RAZON_SOC"), QStringLiteral("CUIT"),
        QStringLiteral("DOMICILIO"),  QStringLiteral("CIUDAD"),    QStringLiteral("COD_POSTAL"),
        QStringLiteral("PROVINCIA"),  QStringLiteral("TEL_1"),     QStringLiteral("MAIL"),
        QStringLiteral("TEL_2"),      QStringLiteral("CONTACTO")};
    return fields;
}

const QStringList &vatEntries()
{
    // Built once, on first use; a missing category text at index i gives an entry made of the code
    // and " - " alone.
    static const QStringList entries = [] {
        QStringList list;
        const QStringList &texts = accounts::vatCategories();
        for (int i = 0; i < vatCodes().size(); ++i)
            list << vatCodes()[i] + QStringLiteral(" - ") + texts.value(i);
        return list;
    }();
    return entries;
}

QString vatCodeOfEntry(const QString &entry)
{
    // indexOf matches exactly and case-sensitively: "RI - RESP. INSCRIPTO" gives index 0 and so
    // "RI", while "RI" alone gives an empty text.
    const qsizetype i = vatEntries().indexOf(entry);
    return i < 0 ? QString() : vatCodes()[i];
}

QString vatEntryOfCode(const QString &code)
{
    const qsizetype i = vatCodes().indexOf(code);
    return i < 0 ? QString() : vatEntries()[i];
}

void writeSupplier(store::TableView &record, const SupplierBoxes &shown)
{
    const QStringList &fields = boxFields();
    // shown.boxes.value(i) gives an empty text for a missing box, so every field is written.
    for (int i = 0; i < fields.size(); ++i)
        record.setValue(fields[i], shown.boxes.value(i));
    const QString code = vatCodeOfEntry(shown.vat);
    if (!code.isEmpty())
        record.setValue(kTipoIva, code);
}

SupplierBoxes readSupplier(const store::TableView &record, VatShown vat)
{
    SupplierBoxes shown;
    for (const QString &field : boxFields())
        shown.boxes << record.value(field);
    const QString stored = record.value(kTipoIva);
    shown.vat = vat == VatShown::AsEntry ? vatEntryOfCode(stored) : stored;
    return shown;
}

} // namespace suppliers
