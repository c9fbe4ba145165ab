/*
 * Builds the bar code dialog. Private keeps the caller's article view without owning it. Each
 * change of the box's text is passed to the BarcodeView, so the bars follow what is typed or
 * scanned. On Enter the view and the text go to attachBarcode. If no article is found, the
 * operator is told and the dialog still accepts. If a StoreError is thrown, it is reported and the
 * dialog stays open.
 */
#include "codigo_barras_ticket.h"
#include "ui_codigo_barras_ticket.h"

#include "article_barcode.h"
#include "barcode_view.h"
#include "window_helpers.h"
#include "common/services.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "store/record_store.h"

#include <QLineEdit>
#include <QPointer>

namespace catalogue {

struct CodigoBarrasTicket::Private {
    Ui::CodigoBarrasTicket form;
    store::TableView *view = nullptr;
    QLineEdit *code = nullptr;
};

CodigoBarrasTicket::CodigoBarrasTicket(store::TableView *articleView, QWidget *parent)
    : QDialog(parent), d(std::make_unique<Private>())
{
    d->view = articleView;
    d->form.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    d->code = d->form.Text1;
    // What is typed or scanned is kept as it is: no upper case.
    ui::setupField(d->code, {.upper = false, .comma = false, .selectOnClick = false});
    connect(d->code, &QLineEdit::textChanged, d->form.Barras, &BarcodeView::setText);
    ui::prepareForm(this);
    // The size is taken after prepareForm has run, so whatever that call does to the form is part
    // of the fixed size.
    setFixedSize(size());

    ui::onKey(d->code, Qt::Key_Return, [this] {
        const QString text = d->code->text();
        try {
            if (attachBarcode(d->view, text) == BarcodeResult::NoArticle)
                services::critical(QStringLiteral("Error"), noArticleForBarcodeText());
        } catch (const store::StoreError &e) {
            // Nothing was stored: the window stays, with the code, for another try.
            services::critical(QStringLiteral("Error"), e.message());
            return;
        }
        accept();
    });
    d->code->setFocus();
    // The focus is set again when the dialog shows, because the setFocus call above runs while it
    // is not yet visible.
    onShow(this, [this] {
        centreOnScreen(this);
        d->code->setFocus(Qt::OtherFocusReason);
    });
}

CodigoBarrasTicket::~CodigoBarrasTicket() = default;

} // namespace catalogue
