#pragma once

#include <QTableView>

namespace catalogue {

// The article pickers' list (placed in their form as a promoted
// QTableView). Rows are chosen with the arrows, the mouse or a search;
// typing letters into it does not jump anywhere (its keys are commands).
// Getting the focus does not make a row current by itself: a list without a
// current row (after a search without match) takes nothing until a row is
// chosen; Down then chooses the first one.
class ArticleTable final : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void keyboardSearch(const QString &) override {}

protected:
    void focusInEvent(QFocusEvent *event) override;
};

} // namespace catalogue
