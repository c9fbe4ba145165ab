/*
 * Builds the three category pickers from one design that differs only in objectName. Each picker
 * gets a take handler that writes the chosen row's code and, in two kinds, its description into
 * the caller's boxes, then focuses the code box. The caller is held through a QPointer, so a take
 * after the caller has been destroyed does nothing. openFor creates the picker, marks it to delete
 * itself on close, sorts it only for the article window, and opens it.
 */
#include "rubro_pickers.h"

#include "common/ui/fields.h"
#include "store/catalogue.h"

#include <QLineEdit>
#include <QPointer>

namespace catalogue {

namespace {

forms::RecordPicker::Design design(RubroPickerKind kind)
{
    forms::RecordPicker::Design d;
    switch (kind) {
    case RubroPickerKind::Rubro: d.objectName = QStringLiteral("ConsListaRubros"); break;
    case RubroPickerKind::Articulo: d.objectName = QStringLiteral("ConsListaRubrosA"); break;
    case RubroPickerKind::Aumento: d.objectName = QStringLiteral("ConsListaRubrosB"); break;
    }
    d.caption = QStringLiteral("Consulta - Rubros");
    d.fileName = store::files::Rubros;
    d.table = QStringLiteral("Rubros");
    // The description column comes first and is the wider one (4500 against 1200); the search runs
    // on DESCRI.
    d.columns = {{4500, QStringLiteral("DESCRIPCION")}, {1200, QStringLiteral("CODIGO")}};
    d.searchField = QStringLiteral("DESCRI");
    d.codeField = QStringLiteral("COD_RUB");
    d.widthTwips = 6600;
    d.heightTwips = 4710;
    return d;
}

void put(QWidget *window, const char *box, const QString &text)
{
    // A box the caller does not have is skipped without a message.
    if (auto *edit = window->findChild<QLineEdit *>(QLatin1String(box)))
        edit->setText(text);
}

} // namespace

RubroPicker::RubroPicker(RubroPickerKind kind, QWidget *caller) : forms::RecordPicker(design(kind), caller), m_kind(kind)
{
    QPointer<QWidget> target(caller);
    setTakeHandler([this, target, kind](int row) {
        if (!target)
            return;
        const QString code = value(row, QStringLiteral("COD_RUB"));
        const QString description = value(row, QStringLiteral("DESCRI"));
        // Text1 is the box focused afterwards for Rubro and Aumento; Articulo switches it to Text6
        // below.
        const char *codeBox = "Text1";
        switch (kind) {
        case RubroPickerKind::Rubro:
            put(target, "Text1", code);
            break;
        case RubroPickerKind::Articulo:
            put(target, "Text6", code);
            put(target, "Text7", description);
            codeBox = "Text6";
            break;
        case RubroPickerKind::Aumento:
            put(target, "Text2", description);
            put(target, "Text1", code);
            break;
        }
        ui::focusAndSelect(target->findChild<QLineEdit *>(QLatin1String(codeBox)));
    });
}

RubroPicker *RubroPicker::openFor(RubroPickerKind kind, QWidget *caller)
{
    auto *picker = new RubroPicker(kind, caller);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // Only the article window's picker is sorted before it opens.
    if (kind == RubroPickerKind::Articulo)
        picker->OrdenarGrid();
    picker->open();
    return picker;
}

} // namespace catalogue
