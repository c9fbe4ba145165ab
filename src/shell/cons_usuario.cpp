/*
 * The user picker dialog. The constructor opens the options database, sizes the list's columns
 * from a text heading and lists every user. Each search refills the list through usersContaining
 * on that same database. take() copies the chosen name into the caller's Text1 after closing.
 * m_centred makes the centring in showEvent happen only on the first show.
 */
#include "cons_usuario.h"
#include "ui_cons_usuario.h"

#include "user_rules.h"

#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "store/database_folder.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>

namespace shell {

namespace {

// The list's heading as its columns were laid out: each column as wide as
// its part of the heading.
const QString kHeading = QStringLiteral("|     USUARIO   |    DESCRIPCION                         |DNI             ");
// The list always shows at least this many rows, blank ones included.
constexpr int kMinimumRows = 499;
constexpr int kNameColumn = 1;

} // namespace

ConsUsuario::ConsUsuario(QWidget *caller) : QDialog(caller), m_ui(std::make_unique<Ui::ConsUsuario>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_opcion = store::DatabaseFolder::current().open(store::files::Opcion);

    QTableWidget *grid = m_ui->MSFlexGrid1;
    // The split yields an empty part before the first '|', so column 0 gets 12; columns without a
    // matching part, such as column 4, also fall back to 12.
    const QStringList parts = kHeading.split(QLatin1Char('|'));
    const QFontMetrics metrics(grid->horizontalHeader()->font());
    int width = 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QString part = parts.value(c);
        grid->setColumnWidth(c, part.isEmpty() ? 12 : metrics.horizontalAdvance(part) + 12);
        width += grid->columnWidth(c);
    }
    // Each row is the font height plus 4 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    // The minimum width is the sum of the columns plus the scroll bar and both frame edges, so
    // every column fits without horizontal scrolling.
    grid->setMinimumWidth(width + grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth());
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    ui::setupField(m_ui->Text1, {.upper = true, .comma = false, .selectOnClick = true});
    ui::onKey(m_ui->Text1, Qt::Key_Return, [this] { Buscar(); });
    ui::onKey(m_ui->Text1, Qt::Key_Escape, [this] { reject(); });
    ui::onKey(grid, Qt::Key_Return, [this] { take(); });
    ui::onKey(grid, Qt::Key_Backspace, [this] { ui::focusAndSelect(m_ui->Text1); });
    ui::onKey(grid, Qt::Key_Escape, [this] { reject(); });
    // A double click on any column moves to the name column first, because take() reads only that
    // column.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this, grid](int row, int) {
        grid->setCurrentCell(row, kNameColumn);
        take();
    });

    // The opening list shows every user.
    fill(usersContaining(*m_opcion, QString()));
    ui::prepareForm(this);
}

ConsUsuario::~ConsUsuario() = default;

ConsUsuario *ConsUsuario::openFor(QWidget *caller)
{
    auto *picker = new ConsUsuario(caller);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->open();
    return picker;
}

QLineEdit *ConsUsuario::searchBox() const { return m_ui->Text1; }
QTableWidget *ConsUsuario::list() const { return m_ui->MSFlexGrid1; }

void ConsUsuario::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show; the dialog is centred and the search box focused only the
    // first time.
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    m_ui->Text1->setFocus(Qt::OtherFocusReason);
}

void ConsUsuario::fill(const QList<UserRecord> &users)
{
    QTableWidget *grid = m_ui->MSFlexGrid1;
    grid->clearContents();
    // clearContents keeps the row count, so it is set again: 600 users give 600 rows, and 10 users
    // give 499.
    grid->setRowCount(std::max(kMinimumRows, int(users.size())));
    for (int r = 0; r < users.size(); ++r) {
        const UserRecord &user = users[r];
        grid->setItem(r, 1, new QTableWidgetItem(user.usuario));
        grid->setItem(r, 2, new QTableWidgetItem(user.descripcion));
        grid->setItem(r, 3, new QTableWidgetItem(user.dni));
    }
    // The name cell of the first row is selected even when the list is empty.
    grid->setCurrentCell(0, kNameColumn);
    grid->scrollToTop();
}

void ConsUsuario::Buscar()
{
    fill(usersContaining(*m_opcion, m_ui->Text1->text()));
    m_ui->MSFlexGrid1->setFocus(Qt::OtherFocusReason);
}

void ConsUsuario::take()
{
    const QTableWidgetItem *item = m_ui->MSFlexGrid1->item(m_ui->MSFlexGrid1->currentRow(), kNameColumn);
    // An empty row does nothing and the picker stays open.
    if (!item || item->text().isEmpty())
        return;
    const QString name = item->text();
    // The name and the caller are taken before accept() closes the picker; the QPointer becomes
    // null if the caller no longer exists.
    QPointer<QWidget> caller = parentWidget();
    accept();
    if (!caller)
        return;
    caller->window()->activateWindow();
    // The target is found by object name among the caller's children; when none matches, the
    // caller's window is only activated.
    if (auto *text1 = caller->findChild<QLineEdit *>(QStringLiteral("Text1"))) {
        text1->setText(name);
        ui::focusAndSelect(text1);
    }
}

} // namespace shell
