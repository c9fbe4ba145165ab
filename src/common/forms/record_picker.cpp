/*
 * Builds the modal record picker. The constructor reads every record of one table into a RowsModel
 * of screen texts, builds the form, sizes or hides the columns and binds the keys; from then on
 * searching, sorting and value lookups work only on those texts, and the table is not read again.
 * The view's current index, kept on the search column, is the one notion of the current row: take,
 * modify and remove read it, copy their handler and any code, close the picker and only then call
 * the handler.
 */
#include "record_picker.h"
#include "ui_record_picker.h"

#include "common/ui/fields.h"
#include "common/ui/twips.h"
#include "store/database_folder.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace forms {

using namespace ui;

namespace {

// The rows read from the table, as screen texts, in the order shown.
class RowsModel final : public QAbstractTableModel {
public:
    // A flat table of strings; rows and headings are moved in once, and only sortByColumn reorders
    // them.
    RowsModel(QStringList headings, std::vector<QStringList> rows, QObject *parent)
        : QAbstractTableModel(parent), m_headings(std::move(headings)), m_rows(std::move(rows))
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat list: a valid parent has no children, as Qt asks of table models.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_headings.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return text(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return m_headings.value(section);
        return {};
    }

    // Out-of-range rows give an empty text, and QStringList::value does the same for an
    // out-of-range column, so column -1 from an unknown field reads as empty.
    QString text(int row, int column) const
    {
        if (row < 0 || row >= int(m_rows.size()))
            return {};
        return m_rows[size_t(row)].value(column);
    }

    void sortByColumn(int column)
    {
        // The full reset tells the view every row may have moved and drops its current index, so
        // callers set the current row again afterwards.
        beginResetModel();
        // stable_sort keeps rows with equal keys in their earlier order; compare works on
        // character codes, so B sorts before a.
        std::stable_sort(m_rows.begin(), m_rows.end(), [column](const QStringList &a, const QStringList &b) {
            return a.value(column).compare(b.value(column), Qt::CaseSensitive) < 0;
        });
        endResetModel();
    }

private:
    QStringList m_headings;
    std::vector<QStringList> m_rows;
};

} // namespace

// State behind the d pointer: the design, the field names in stored order (their positions are the
// model's columns), the search and code column indices, pointers into the form and the model, the
// four optional handlers, and whether the first show has centred the dialog.
struct RecordPicker::Private {
    Ui::RecordPicker form;
    Design design;
    QStringList fields;
    int searchColumn = 0;
    int codeColumn = 0;
    RowsModel *model = nullptr;
    QLineEdit *search = nullptr;
    QTableView *view = nullptr;
    std::function<void(int)> onTake;
    std::function<void()> onAdd;
    std::function<void(const QString &)> onModify;
    std::function<void(const QString &)> onDelete;
    bool centred = false;

    // Field names match ignoring case; -1 when no field has that name.
    int column(const QString &field) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

RecordPicker::RecordPicker(const Design &design, QWidget *parent) : QDialog(parent), d(std::make_unique<Private>())
{
    d->design = design;
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (design.background.isValid()) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, design.background);
        setPalette(p);
    }

    // Read the whole table; the file is closed again at once.
    std::vector<QStringList> rows;
    {
        auto db = store::DatabaseFolder::current().open(design.fileName);
        store::TableView table(*db, design.table);
        for (const store::FieldDef &f : table.definition().fields)
            d->fields << f.name;
        // Each row's values follow d->fields, so a field's position there is its column in the
        // model.
        for (table.moveFirst(); !table.eof(); table.moveNext()) {
            QStringList row;
            row.reserve(d->fields.size());
            for (const QString &field : std::as_const(d->fields))
                row << table.value(field);
            rows.push_back(std::move(row));
        }
    }
    // An unknown search or code field falls back to the first column instead of -1.
    d->searchColumn = std::max(0, d->column(design.searchField));
    d->codeColumn = std::max(0, d->column(design.codeField));

    QStringList headings;
    for (int c = 0; c < d->fields.size(); ++c) {
        const QString heading = c < design.columns.size() ? design.columns[c].heading : QString();
        headings << (heading.isEmpty() ? d->fields[c] : heading);
    }
    d->model = new RowsModel(headings, std::move(rows), this);

    d->form.setupUi(this);
    // The form's own name gives way to the picker's.
    setObjectName(design.objectName);
    setWindowTitle(design.caption);
    d->search = d->form.Text1;
    setupField(d->search, FieldOptions{true, false, true});
    d->view = d->form.MSFlexGrid1;
    d->view->setModel(d->model);
    d->view->verticalHeader()->setDefaultSectionSize(d->view->fontMetrics().height() + 4);
    for (int c = 0; c < d->fields.size(); ++c) {
        // A width of 0, or no entry in design.columns, hides the column; its values stay in the
        // model for value lookups and searching.
        const int width = c < design.columns.size() ? design.columns[c].widthTwips : 0;
        if (width > 0)
            d->view->setColumnWidth(c, twips(width));
        else
            d->view->setColumnHidden(c, true);
    }

    if (design.buttons) {
        for (QPushButton *button : d->form.buttonRow->findChildren<QPushButton *>())
            setupButton(button);
        connect(d->form.cmdSalir, &QPushButton::clicked, this, &RecordPicker::reject);
        connect(d->form.cmdAgregar, &QPushButton::clicked, this, &RecordPicker::add);
        connect(d->form.cmdModificar, &QPushButton::clicked, this, &RecordPicker::modify);
        connect(d->form.cmdBorrar, &QPushButton::clicked, this, &RecordPicker::remove);
    } else {
        // Without buttons the whole row is deleted and its pointer cleared; the keys 2, 3 and 4
        // still work.
        delete d->form.buttonRow;
        d->form.buttonRow = nullptr;
    }

    // An empty search text does nothing; when no row matches, BuscarGrid leaves the focus in the
    // box.
    onKey(d->search, Qt::Key_Return, [this] {
        if (!d->search->text().isEmpty())
            BuscarGrid();
    });
    onKey(d->search, Qt::Key_Escape, [this] { reject(); });
    onKey(d->view, Qt::Key_Escape, [this] { reject(); });
    onKey(d->view, Qt::Key_Backspace, [this] { focusAndSelect(d->search); });
    onKey(d->view, Qt::Key_Return, [this] { take(); });
    onKey(d->view, Qt::Key_2, [this] { add(); });
    onKey(d->view, Qt::Key_3, [this] { modify(); });
    onKey(d->view, Qt::Key_4, [this] { remove(); });
    // The clicked row becomes current first, because take reads the current row and not the click.
    connect(d->view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid()) {
            setCurrentRow(index.row());
            take();
        }
    });

    // On an empty list this clears the current index, so take, modify and delete do nothing.
    setCurrentRow(0);
    // The design's size in twips, grown when needed to what the form's layout asks for.
    setFixedSize(QSize(twips(design.widthTwips), twipsY(design.heightTwips)).expandedTo(minimumSizeHint()));
}

RecordPicker::~RecordPicker() = default;

void RecordPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring on the primary screen and focusing the search box happen on the first show only;
    // later shows leave position and focus alone.
    if (!d->centred) {
        d->centred = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        d->search->setFocus(Qt::OtherFocusReason);
    }
}

void RecordPicker::OrdenarGrid()
{
    // The search column's field name goes through sortBy, which finds the same column again.
    sortBy(d->fields.value(d->searchColumn));
}

void RecordPicker::sortBy(const QString &field)
{
    const int column = d->column(field);
    // An unknown field sorts nothing and leaves the current row as it was.
    if (column < 0)
        return;
    d->model->sortByColumn(column);
    setCurrentRow(0);
}

bool RecordPicker::BuscarGrid()
{
    const QString text = d->search->text();
    if (text.isEmpty())
        return false;
    // Scans from the top and stops at the first prefix match, case counted: AB matches ABC but not
    // abc.
    for (int r = 0; r < rowCount(); ++r) {
        if (d->model->text(r, d->searchColumn).startsWith(text, Qt::CaseSensitive)) {
            setCurrentRow(r);
            d->view->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

int RecordPicker::rowCount() const { return d->model->rowCount(); }

int RecordPicker::currentRow() const
{
    const QModelIndex current = d->view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void RecordPicker::setCurrentRow(int row)
{
    // An out-of-range row, -1 included, clears the current index instead.
    if (row < 0 || row >= rowCount()) {
        d->view->setCurrentIndex({});
        return;
    }
    const QModelIndex index = d->model->index(row, d->searchColumn);
    d->view->setCurrentIndex(index);
    // The current cell sits on the search column while the selection covers the whole row;
    // PositionAtTop then scrolls that row to the top of the list.
    d->view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    d->view->scrollTo(index, QAbstractItemView::PositionAtTop);
}

QString RecordPicker::value(int row, const QString &field) const
{
    // An unknown field gives column -1 and so an empty text.
    return d->model->text(row, d->column(field));
}

QLineEdit *RecordPicker::searchBox() const { return d->search; }
QTableView *RecordPicker::list() const { return d->view; }

void RecordPicker::setTakeHandler(std::function<void(int)> handler) { d->onTake = std::move(handler); }
void RecordPicker::setAddHandler(std::function<void()> handler) { d->onAdd = std::move(handler); }
void RecordPicker::setModifyHandler(std::function<void(const QString &)> handler)
{
    d->onModify = std::move(handler);
}
void RecordPicker::setDeleteHandler(std::function<void(const QString &)> handler)
{
    d->onDelete = std::move(handler);
}

// Closes the picker and gives the window that opened it back its activation,
// so that the focus a handler sets there is the operator's focus.
void RecordPicker::closeForCommand()
{
    // accept closes with the Accepted result for every command, add, modify and delete included.
    accept();
    if (QWidget *caller = parentWidget())
        caller->window()->activateWindow();
}

// Each command copies what it needs before closing: a picker deleted on
// close must not be touched by the handler's work.
void RecordPicker::take()
{
    const int row = currentRow();
    // With no handler or no current row the picker stays open and nothing runs.
    if (!d->onTake || row < 0)
        return;
    const auto handler = d->onTake;
    closeForCommand();
    handler(row);
}

void RecordPicker::add()
{
    if (!d->onAdd)
        return;
    const auto handler = d->onAdd;
    closeForCommand();
    handler();
}

void RecordPicker::modify()
{
    const int row = currentRow();
    if (!d->onModify || row < 0)
        return;
    const auto handler = d->onModify;
    // The code is read from the model before closing.
    const QString code = d->model->text(row, d->codeColumn);
    closeForCommand();
    handler(code);
}

void RecordPicker::remove()
{
    const int row = currentRow();
    if (!d->onDelete || row < 0)
        return;
    const auto handler = d->onDelete;
    const QString code = d->model->text(row, d->codeColumn);
    closeForCommand();
    handler(code);
}

} // namespace forms
