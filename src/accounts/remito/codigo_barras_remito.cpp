/*
 * Builds the catalogue's CodigoBarrasTicket window over the given article view, renamed
 * CodigoBarrasRemito; a parent, when given, owns it.
 */
#include "accounts/remito/codigo_barras_remito.h"

#include "catalogue/codigo_barras_ticket.h"

namespace accounts {

QDialog *newCodigoBarrasRemito(store::TableView *articleView, QWidget *parent)
{
    auto *window = new catalogue::CodigoBarrasTicket(articleView, parent);
    window->setObjectName(QStringLiteral("CodigoBarrasRemito"));
    return window;
}

} // namespace accounts
