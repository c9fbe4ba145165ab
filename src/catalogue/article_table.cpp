/*
 * Stops a focus-in from creating a current row in the article list; one created that way is
 * cleared again.
 */
#include "article_table.h"

#include <QItemSelectionModel>

namespace catalogue {

void ArticleTable::focusInEvent(QFocusEvent *event)
{
    const bool hadCurrent = currentIndex().isValid();
    QTableView::focusInEvent(event);
    if (!hadCurrent && currentIndex().isValid())
        selectionModel()->clear();
}

} // namespace catalogue
