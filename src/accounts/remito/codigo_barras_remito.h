#pragma once

class QDialog;
class QWidget;

namespace store {
class TableView;
}

namespace accounts {

// "CodigoBarrasRemito": the bar-code window that "C" in a mark field of the
// delivery note opens. It is the ticket's bar-code window
// (catalogue::CodigoBarrasTicket) under its own name: Enter stores the code
// typed or scanned as COD of the article on which `articleView` (the note's
// article view) stands, the article last looked up in the note.
QDialog *newCodigoBarrasRemito(store::TableView *articleView, QWidget *parent);

} // namespace accounts
