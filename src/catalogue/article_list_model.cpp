/*
 * Adapts a paged, ordered list of the Articulos table into a Qt table model for the article
 * pickers. The constructor builds a store::OrderedList over the columns of columnNames, ordered by
 * DES. rowCount, data and text read cells from that list by row and column number, so the Column
 * enum and columnNames must keep the same order. The final price columns are formatted as amounts
 * and aligned right. reload wraps the list's refresh in a model reset.
 */
#include "article_list_model.h"

#include "common/formats.h"

#include "store/record_store.h"

namespace catalogue {

ArticleListModel::ArticleListModel(store::Database &db, QObject *parent)
    : QAbstractTableModel(parent),
      m_list(std::make_unique<store::OrderedList>(db, QStringLiteral("Articulos"), columnNames(),
                                                  QStringLiteral("DES")))
{
}

ArticleListModel::~ArticleListModel() = default;

QStringList ArticleListModel::columnNames()
{
    return {QStringLiteral("ART"), QStringLiteral("DES"), QStringLiteral("SIG"), QStringLiteral("NE1"),
            QStringLiteral("NE2"), QStringLiteral("NE3"), QStringLiteral("NE4")};
}

int ArticleListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows, so views never look for children.
    return parent.isValid() ? 0 : m_list->rowCount();
}

int ArticleListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ArticleListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), Column(index.column()));
    case Qt::TextAlignmentRole:
        // Ne1 and every column after it are the four final prices, so they align right like
        // numbers. ART, DES and SIG come before Ne1 in the enum and align left.
        return index.column() >= Ne1 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                     : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ArticleListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return columnNames().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString ArticleListModel::text(int row, Column column) const
{
    const QString stored = m_list->value(row, int(column));
    return column >= Ne1 ? fmt::amountText(stored) : stored;
}

int ArticleListModel::findFirstPrefix(const QString &prefix) const
{
    return m_list->findFirstPrefix(prefix);
}

void ArticleListModel::reload()
{
    // The reset brackets the refresh so that views and selection models drop their indexes into
    // the old rows before the list changes under them.
    beginResetModel();
    m_list->refresh();
    endResetModel();
}

} // namespace catalogue
