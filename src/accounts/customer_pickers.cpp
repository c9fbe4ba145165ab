/*
 * Builds customer pickers over the CLIENTES table and links them to the Clientes window.
 * openConsListaCliente makes one with add, modify and delete buttons. Their handlers bring up the
 * Clientes window at a fixed position, put the code into its Text1 and call its invokable routines
 * by name. openCustomerPicker makes one without buttons that writes the chosen COD_CLIENT into a
 * line edit of the caller. Both pickers are sorted before they open and delete themselves when
 * closed.
 */
#include "customer_pickers.h"

#include "common/ui/fields.h"
#include "common/ui/window_opener.h"
#include "store/catalogue.h"

#include <QLineEdit>
#include <QPointer>

namespace accounts {

namespace {

// Where the pickers bring up the customer window.
constexpr int kClientesLeft = 1450;
constexpr int kClientesTop = 0;

QWidget *bringUpClientes()
{
    return ui::openWindow(QStringLiteral("Clientes"), kClientesLeft, kClientesTop);
}

// The routine is called by name through invokeMethod, so it must be invokable on the window. When
// Text1 is not found, the routine still runs on whatever code is already there.
void runOnClientes(const QString &code, const char *routine)
{
    QWidget *clientes = bringUpClientes();
    if (!clientes)
        return;
    auto *text1 = clientes->findChild<QLineEdit *>(QStringLiteral("Text1"));
    if (text1)
        text1->setText(code);
    QMetaObject::invokeMethod(clientes, routine);
}

forms::RecordPicker *sortAndOpen(forms::RecordPicker *picker)
{
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->OrdenarGrid();
    picker->open();
    return picker;
}

} // namespace

forms::RecordPicker::Design customerPickerDesign(const QString &objectName, bool buttons)
{
    forms::RecordPicker::Design d;
    d.objectName = objectName;
    d.caption = QStringLiteral("Consulta - Clientes");
    d.fileName = store::files::Clientes;
    d.table = QStringLiteral("CLIENTES");
    // Stored order: RAZON_SOC; CUIT .. CONTACTO (hidden); SALDO, COD_CLIENT,
    // ESTADO; ULT_PAGO (hidden).
    d.columns = {{5000, QStringLiteral("CODIGO")}};
    // Fifteen columns follow the stored order described above; a width of 0 hides a column.
    for (int i = 0; i < 10; ++i)
        d.columns.append({0, QString()});
    d.columns.append({1200, QStringLiteral("SALDO")});
    d.columns.append({1000, QStringLiteral("COD.")});
    d.columns.append({1250, QStringLiteral("ESTADO")});
    d.columns.append({0, QString()});
    d.searchField = QStringLiteral("RAZON_SOC");
    d.codeField = QStringLiteral("COD_CLIENT");
    d.buttons = buttons;
    d.widthTwips = 8850;
    d.heightTwips = buttons ? 5190 : 4710;
    return d;
}

forms::RecordPicker *openConsListaCliente(QWidget *caller)
{
    auto *picker = new forms::RecordPicker(customerPickerDesign(QStringLiteral("ConsListaCliente"), true), caller);
    picker->setAddHandler([] {
        if (QWidget *clientes = bringUpClientes())
            QMetaObject::invokeMethod(clientes, "CrearCliente");
    });
    picker->setModifyHandler([](const QString &code) {
        // The window loads the customer through BuscarEntrada, and then its code box gets the
        // focus.
        runOnClientes(code, "BuscarEntrada");
        if (QWidget *clientes = bringUpClientes())
            ui::focusAndSelect(clientes->findChild<QLineEdit *>(QStringLiteral("Text1")));
    });
    picker->setDeleteHandler([](const QString &code) { runOnClientes(code, "BorrarCliente"); });
    return sortAndOpen(picker);
}

forms::RecordPicker *openCustomerPicker(const QString &objectName, QWidget *caller, const QString &codeField)
{
    auto *picker = new forms::RecordPicker(customerPickerDesign(objectName, false), caller);
    // QPointer clears itself if the caller is destroyed, so a later take does nothing.
    QPointer<QWidget> target(caller);
    picker->setTakeHandler([picker, target, codeField](int row) {
        if (!target)
            return;
        auto *field = target->findChild<QLineEdit *>(codeField);
        if (!field)
            return;
        // The code comes from the row's COD_CLIENT, whichever columns are visible.
        field->setText(picker->value(row, QStringLiteral("COD_CLIENT")));
        ui::focusAndSelect(field);
    });
    return sortAndOpen(picker);
}

} // namespace accounts
