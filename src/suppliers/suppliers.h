#pragma once

#include "store/codes.h"

#include <QString>
#include <QStringList>

namespace store {
class TableView;
}

// Supplier records (table Proveedores of Proveedores.mdb) as the supplier
// window keeps them.
namespace suppliers {

// The table, its code index and field, and the pattern of proposed codes
// ("0001", "0042", "10000").
const store::CodedTable &supplierTable();

// The fields shown in the boxes Text1 .. Text11, in box order.
const QStringList &boxFields();

// The VAT categories in the window's list, in list order:
// "RI - RESP. INSCRIPTO", "RN - RESP. NO INSCR.", "MO - MONOTRIBUTO",
// "CF - CONS. FINAL", "EX - EXCENTO". TIPO_IVA stores the two letters.
const QStringList &vatEntries();
// The two letters of a list entry ("RI" for "RI - RESP. INSCRIPTO"); empty
// for any text that is not exactly one of the entries.
QString vatCodeOfEntry(const QString &entry);
// The list entry of a stored code; empty for any other value.
QString vatEntryOfCode(const QString &code);

// What the window's boxes hold.
struct SupplierBoxes {
    QStringList boxes;  // Text1 .. Text11, in box order
    QString vat;        // the combo's text
};

// CargaBaseDatos: writes the boxes into the record being added or edited,
// every box (empty ones as empty texts); TIPO_IVA gets the two letters of
// the combo's text when that text is exactly one of the list entries, and
// is not written otherwise (a changed record keeps its category, a new one
// gets none).
void writeSupplier(store::TableView &record, const SupplierBoxes &shown);

// How a stored record shows its VAT category in the combo.
enum class VatShown {
    AsEntry,  // the lookup: the list entry of a known code, nothing otherwise
    AsCode,   // browsing: the stored text itself
};
// The record's values for the boxes; an empty value stays empty (the
// window leaves that box as it is).
SupplierBoxes readSupplier(const store::TableView &record, VatShown vat);

} // namespace suppliers
