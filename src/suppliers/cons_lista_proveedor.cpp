#include "cons_lista_proveedor.h"

#include "cons_lista_proveedor_a.h"

#include "common/ui/fields.h"
#include "common/ui/window_opener.h"

#include <QLineEdit>

namespace suppliers {

namespace {

// Brings up the supplier window where the picker puts it, with `code` in
// its Text1 when given, and runs one of its routines there. Returns the
// window, or nullptr when it cannot be opened.
QWidget *runOnProveedores(const char *routine, const QString *code = nullptr)
{
    QWidget *window = ui::openWindow(QStringLiteral("Proveedores"), 1450, 0);
    if (!window)
        return nullptr;
    auto *text1 = window->findChild<QLineEdit *>(QStringLiteral("Text1"));
    if (code && text1)
        text1->setText(*code);
    QMetaObject::invokeMethod(window, routine);
    return window;
}

} // namespace

forms::RecordPicker *openConsListaProveedor(QWidget *caller)
{
    auto *picker = new forms::RecordPicker(supplierPickerDesign(QStringLiteral("ConsListaProveedor"), true), caller);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setAddHandler([] { runOnProveedores("CrearProveedor"); });
    picker->setModifyHandler([](const QString &code) {
        if (QWidget *window = runOnProveedores("BuscarEntrada", &code))
            ui::focusAndSelect(window->findChild<QLineEdit *>(QStringLiteral("Text1")));
    });
    picker->setDeleteHandler([](const QString &code) { runOnProveedores("BorrarProveedor", &code); });
    picker->OrdenarGrid();
    picker->open();
    return picker;
}

} // namespace suppliers
