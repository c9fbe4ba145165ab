/*
 * Drives the Remito window through its widgets with QTest key events, against a SalesFixture that
 * supplies a database folder, a recorder of printer calls and a list of shown messages. Each test
 * gets a fresh fixture in init, seeded with three customers and the stored note 000007. The test
 * then opens the window, types into fields found by object name and presses Grabar. Afterwards it
 * checks the database, the recorded non-fiscal print lines and the messages. The helpers reopen
 * the database files for every read, so the checks see only what the window has committed.
 */
#include "accounts/remito/remito_window.h"
#include "catalogue/article_picker.h"
#include "common/formats.h"
#include "common/forms/record_picker.h"
#include "sales/item_grid.h"
#include "sales/sales_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using sales::Document;
using sales::DocumentLine;
using salestest::focusName;
using salestest::typeAndEnter;

namespace {

//   0001  a registered customer with the whole address, balance 100
//   0002  no tax number, no address, a city without province
//   0003  a suspended account
const salestest::Customer kCustomers[] = {
    {"0001", "PEREZ JUAN", "20-12345678-6", "RESP. INSCRIPTO", "SAN MARTIN 123", "ROSARIO", "SANTA FE", "100",
     "HABILITADA"},
    {"0002", "GOMEZ ANA", "", "CONS. FINAL", "", "ROSARIO", "", "0", "HABILITADA"},
    {"0003", "LOPEZ MARIA", "27123456784", "MONOTRIBUTO", "BELGRANO 10", "LUJAN", "BUENOS AIRES", "0",
     "SUSPENDIDA"},
};

// Note 000007 of customer 0001, two lines stored with their marks.
void addNoteSeven(const store::DatabaseFolder &folder)
{
    // The note is written straight through DocumentTables on the CtasCtes file, so it carries its
    // marks without going through the window.
    auto db = folder.open(store::files::CtasCtes);
    sales::DocumentTables tables(*db);
    Document d;
    d.number = QStringLiteral("000007");
    d.date = QStringLiteral("01/12/2026");
    d.statementDate = d.date;
    d.customerCode = QStringLiteral("0001");
    d.customerName = QStringLiteral("PEREZ JUAN");
    d.vatCategory = QStringLiteral("RESP. INSCRIPTO");
    d.cuit = QStringLiteral("20-12345678-6");
    // The total agrees with the lines: 2 x 12,5 = 25 plus 1 x 10 = 10 gives 35.
    d.total = QStringLiteral("35");
    // Each line is given as code, description, quantity, price, line total and mark, in the order
    // the display check for row 0 reads the first five back.
    d.lines = {{QStringLiteral("00001"), QStringLiteral("TORNILLO 3/8"), QStringLiteral("2"), QStringLiteral("12,5"),
                QStringLiteral("25"), QStringLiteral("2")},
               {QStringLiteral("00003"), QStringLiteral("PINTURA LATEX 4L"), QStringLiteral("1"),
                QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("X")}};
    // This is the only stored header, which is why a new note takes 000008 and
    // storedNoteShownAgain expects exactly one header.
    tables.store(d);
}

// Printout rows are 40 characters wide; a dash row and a blank row are both full width.
const QString kDash(40, QLatin1Char('-'));
const QString kBlank(40, QLatin1Char(' '));

// leftJustified pads to 40 but does not truncate, so a longer value would come back whole and fail
// the comparison.
QString col40(const QString &value) { return value.leftJustified(40, QLatin1Char(' ')); }

} // namespace

class TstRemitoWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<salestest::SalesFixture> m_fixture;
    // Created by open in each test that needs it, and reset in cleanup before the fixture.
    std::unique_ptr<accounts::Remito> m_window;

    void open()
    {
        m_window = std::make_unique<accounts::Remito>();
        m_window->show();
        // Waiting for activation lets the key events and focus checks that follow reach the
        // window.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // findChild returns null when no child has that name; the test for the missing Text30 and
    // Text31 cells relies on this.
    QLineEdit *field(const char *name) const { return m_window->findChild<QLineEdit *>(QLatin1String(name)); }
    QString text(const char *name) const { return field(name)->text(); }
    QLineEdit *cell(const char *array, int row) const
    {
        // Grid cells are named array_row, so row 0 of Text10 is found as Text10_0.
        return m_window->findChild<QLineEdit *>(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(row));
    }
    QPushButton *button(const char *name) const { return m_window->findChild<QPushButton *>(QLatin1String(name)); }

    // Enter on an empty number field makes the window fill in the next free number, as
    // newNumberFollowsTheLastNote shows.
    void takeNumber() { typeAndEnter(field("Text2"), QString()); }
    void customer(const QString &code) { typeAndEnter(field("Text7"), code); }
    // An article code is typed into the row's Text10 cell and confirmed with Enter.
    void scan(int row, const QString &code) { typeAndEnter(cell("Text10", row), code); }
    // A row's quantity typed and confirmed with Enter on the price.
    void quantity(int row, const QString &q)
    {
        typeAndEnter(cell("Text12", row), q);
        // The price cell Text13 gets its Enter with no new text, so the row keeps the price the
        // lookup gave it.
        QTest::keyClick(cell("Text13", row), Qt::Key_Return);
    }
    // Return on the focused Command1 button triggers it, the same way an operator would from the
    // keyboard.
    void grabar() { QTest::keyClick(button("Command1"), Qt::Key_Return); }

    QStringList messages() const
    {
        QStringList texts;
        // Texts are collected in the order the messages were shown.
        for (const auto &m : m_fixture->messages->shown)
            texts << m.text;
        return texts;
    }
    QStringList printedLines() const
    {
        QStringList lines;
        // Only LineaNoFiscal calls are kept, with their first argument, so the open and close
        // calls drop out and the list holds the printed text rows.
        for (const sales::FiscalCall &c : m_fixture->recorder->calls())
            if (c.name == QLatin1String("LineaNoFiscal"))
                lines << c.args.value(0);
        return lines;
    }
    QString balanceOf(const QString &code) const
    {
        // Clientes is opened fresh, then the record is found by COD_CLIENT and SALDO is formatted
        // with two decimals; tests compare values such as 350,50.
        auto db = m_fixture->folder.open(store::files::Clientes);
        store::TableView c(*db, QStringLiteral("CLIENTES"));
        c.setIndex(QStringLiteral("COD_CLIENT"));
        return c.seek(code) ? fmt::formatNumber(c.number(QStringLiteral("SALDO")), QStringLiteral("0.00"))
                            : QStringLiteral("(sin cliente)");
    }
    std::optional<Document> stored(const QString &number) const
    {
        auto db = m_fixture->folder.open(store::files::CtasCtes);
        // Returns an empty optional when no note has that number.
        return sales::DocumentTables(*db).find(number);
    }
    long long headers() const
    {
        auto db = m_fixture->folder.open(store::files::CtasCtes);
        // Counts the headers in CtasCtes; refused saves must leave this count unchanged.
        return store::TableView(*db, QStringLiteral("CtasCtes")).recordCount();
    }
    bool windowIsEmpty() const
    {
        // Covers the customer fields, the total and every grid row; the number field Text2 is left
        // out and checked separately where it matters.
        return text("Text7").isEmpty() && text("Text4").isEmpty() && text("Combo1").isEmpty()
            && text("Text5").isEmpty() && text("Text6").isEmpty() && !m_window->grid()->hasFilledRows();
    }

private slots:
    void init()
    {
        // A fresh fixture per test keeps stored notes and balances from leaking between tests.
        m_fixture = std::make_unique<salestest::SalesFixture>();
        salestest::addCustomers(m_fixture->folder.folder(), kCustomers);
        addNoteSeven(m_fixture->folder.folder());
    }
    void cleanup()
    {
        // The window goes first, then the fixture it was opened against.
        m_window.reset();
        m_fixture.reset();
    }

    void opensEmptyWithTheGridOfTheNote()
    {
        open();
        QCOMPARE(m_window->objectName(), QStringLiteral("Remito"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Remito"));
        QCOMPARE(text("Text1"), QStringLiteral("11/12/2026"));
        // The date is both disabled and read-only, so it can only change through number lookups.
        QVERIFY(!field("Text1")->isEnabled() && field("Text1")->isReadOnly());
        // Six characters match the zero-padded note numbers such as 000007.
        QCOMPARE(field("Text2")->maxLength(), 6);
        QVERIFY(field("Text6")->isReadOnly());
        QVERIFY(windowIsEmpty());
        QVERIFY(m_window->findChild<QRadioButton *>(QStringLiteral("Option1"))->isChecked());
        QCOMPARE(button("Command1")->text(), QStringLiteral("&Grabar"));
        QCOMPARE(button("Command2")->text(), QStringLiteral("&Cerrar"));
        const sales::ItemGridOptions &o = m_window->grid()->options();
        // The grid is set up with the Remito article picker and keeps the marks typed in each row.
        QCOMPARE(int(o.pickerKind), int(catalogue::ArticlePickerKind::Remito));
        QVERIFY(o.storeMarks);
        // This window's grid has no Text30 or Text31 columns, so findChild returns null for both.
        QVERIFY(!cell("Text30", 0) && !cell("Text31", 0));
    }

    void newNumberFollowsTheLastNote()
    {
        open();
        takeNumber();
        // 000007 is the last stored note, so the next one is 000008.
        QCOMPARE(text("Text2"), QStringLiteral("000008"));
        QCOMPARE(text("Text1"), QStringLiteral("11/12/2026"));
        // After the number is taken, focus moves on to the customer code.
        QCOMPARE(focusName(), QStringLiteral("Remito.Text7"));
    }

    void storedNoteIsShownWithItsLinesAndTotal()
    {
        open();
        // Typing 7 is padded to six digits, 000007, before the note is looked up.
        typeAndEnter(field("Text2"), QStringLiteral("7"));
        QCOMPARE(text("Text2"), QStringLiteral("000007"));
        QCOMPARE(text("Text1"), QStringLiteral("01/12/2026"));
        QCOMPARE(text("Text7"), QStringLiteral("0001"));
        QCOMPARE(text("Text4"), QStringLiteral("PEREZ JUAN"));
        QCOMPARE(text("Combo1"), QStringLiteral("RESP. INSCRIPTO"));
        QCOMPARE(text("Text5"), QStringLiteral("20-12345678-6"));
        // The stored total 35 is shown with two decimals and a decimal comma.
        QCOMPARE(text("Text6"), QStringLiteral("35,00"));
        const QStringList row0{cell("Text10", 0)->text(), cell("Text11", 0)->text(), cell("Text12", 0)->text(),
                               cell("Text13", 0)->text(), cell("Text14", 0)->text()};
        // The price 12,5 and line total 25 are redisplayed as 12,50 and 25,00, while the quantity
        // stays as stored.
        QCOMPARE(row0, (QStringList{"00001", "TORNILLO 3/8", "2", "12,50", "25,00"}));
        QCOMPARE(cell("Text10", 1)->text(), QStringLiteral("00003"));
        // Only the two stored lines are filled; row 2 stays empty.
        QVERIFY(cell("Text10", 2)->text().isEmpty());
        // The marks are not brought back.
        QVERIFY(cell("Text3", 0)->text().isEmpty() && cell("Text3", 1)->text().isEmpty());
        // Focus stays on the number with its text selected, so the operator can type another
        // number straight over it.
        QCOMPARE(focusName(), QStringLiteral("Remito.Text2"));
        QCOMPARE(field("Text2")->selectedText(), QStringLiteral("000007"));
        QVERIFY(m_fixture->messages->shown.isEmpty());
    }

    void unknownNumberKeepsTheNumber()
    {
        open();
        takeNumber();
        customer(QStringLiteral("0001"));
        // 99 is padded to 000099 and not found; the customer entered before is cleared along with
        // everything else.
        typeAndEnter(field("Text2"), QStringLiteral("99"));
        QCOMPARE(m_fixture->messages->shown.size(), 1);
        QCOMPARE(m_fixture->messages->shown[0].title, QStringLiteral("Error"));
        QCOMPARE(m_fixture->messages->shown[0].text, QStringLiteral("Remito no encontrado en la Base de Datos"));
        // The message is titled Error but carries the Information icon.
        QCOMPARE(m_fixture->messages->shown[0].icon, services::Icon::Information);
        QCOMPARE(text("Text2"), QStringLiteral("000099"));
        QVERIFY(windowIsEmpty());
    }

    void customerLookup()
    {
        open();
        takeNumber();
        customer(QStringLiteral("0001"));
        QCOMPARE(text("Text4"), QStringLiteral("PEREZ JUAN"));
        QCOMPARE(text("Combo1"), QStringLiteral("RESP. INSCRIPTO"));
        QCOMPARE(text("Text5"), QStringLiteral("20-12345678-6"));
        // A successful lookup fills the header and moves focus on to the name.
        QCOMPARE(focusName(), QStringLiteral("Remito.Text4"));

        // A customer without CUIT leaves the field empty.
        customer(QStringLiteral("0002"));
        QCOMPARE(text("Text4"), QStringLiteral("GOMEZ ANA"));
        QVERIFY(text("Text5").isEmpty());

        // Sought exactly as typed: 1 is not 0001.
        customer(QStringLiteral("1"));
        QCOMPARE(messages(), QStringList{QStringLiteral("Cliente no encontrado en la Base de Datos")});
        // A failed lookup leaves the previous customer's fields as they were and returns focus to
        // the code.
        QCOMPARE(text("Text4"), QStringLiteral("GOMEZ ANA"));
        QCOMPARE(focusName(), QStringLiteral("Remito.Text7"));
    }

    void headerKeysMoveAlongTheBlock_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        // Enter and Down move forward, Up moves back, and leaving the CUIT field goes to the code
        // cell of grid row 0; Enter on the code is left out because it triggers a lookup.
        QTest::newRow("code, down") << "Text7" << int(Qt::Key_Down) << "Text4";
        QTest::newRow("name, enter") << "Text4" << int(Qt::Key_Return) << "Combo1";
        QTest::newRow("name, down") << "Text4" << int(Qt::Key_Down) << "Combo1";
        QTest::newRow("name, up") << "Text4" << int(Qt::Key_Up) << "Text7";
        QTest::newRow("vat, enter") << "Combo1" << int(Qt::Key_Return) << "Text5";
        QTest::newRow("vat, down") << "Combo1" << int(Qt::Key_Down) << "Text5";
        QTest::newRow("vat, up") << "Combo1" << int(Qt::Key_Up) << "Text4";
        QTest::newRow("cuit, enter") << "Text5" << int(Qt::Key_Return) << "Text10_0";
        QTest::newRow("cuit, down") << "Text5" << int(Qt::Key_Down) << "Text10_0";
        QTest::newRow("cuit, up") << "Text5" << int(Qt::Key_Up) << "Combo1";
    }
    void headerKeysMoveAlongTheBlock()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        open();
        // The row's name is turned back into a char pointer for the field helper.
        QLineEdit *start = field(from.toLatin1().constData());
        start->setFocus();
        QTest::keyClick(start, Qt::Key(key));
        // focusName prefixes the widget name with the window's object name.
        QCOMPARE(focusName(), QStringLiteral("Remito.") + to);
    }

    // 100,00 owed, a note of 250,00 + 0,50: the balance is 350,50; the note
    // is stored with its marks, printed after, and the window cleared.
    void grabarStoresChargesPrintsAndClears()
    {
        open();
        takeNumber();
        customer(QStringLiteral("0001"));
        // Row 0 is 2.5 x 100,00 = 250,00, with the quantity typed using a dot.
        scan(0, QStringLiteral("00002"));  // 100,00
        quantity(0, QStringLiteral("2.5"));
        scan(1, QStringLiteral("00003"));  // 10,00, then list X at 0,50
        // Typing x in row 1's mark switches it to list X, whose price 0,5 x 1 adds 0,50, so the
        // total becomes 250,50.
        typeAndEnter(cell("Text3", 1), QStringLiteral("x"));
        typeAndEnter(cell("Text12", 1), QStringLiteral("1"));
        typeAndEnter(cell("Text13", 1), QStringLiteral("0,5"));
        QCOMPARE(text("Text6"), QStringLiteral("250,50"));
        grabar();

        QCOMPARE(m_fixture->messages->shown.size(), 1);
        QCOMPARE(m_fixture->messages->shown[0].title, QStringLiteral("Informacion"));
        QCOMPARE(m_fixture->messages->shown[0].text, QStringLiteral("Remito Grabado Correctamente"));
        QCOMPARE(m_fixture->messages->shown[0].icon, services::Icon::Information);
        // The customer owed 100,00, and 100,00 + 250,50 gives 350,50.
        QCOMPARE(balanceOf(QStringLiteral("0001")), QStringLiteral("350,50"));

        const auto note = stored(QStringLiteral("000008"));
        QVERIFY(note);
        QCOMPARE(note->customerCode, QStringLiteral("0001"));
        QCOMPARE(note->date, QStringLiteral("11/12/2026"));
        QCOMPARE(note->statementDate, QStringLiteral("11/12/2026"));
        QCOMPARE(*fmt::parseNumber(note->total), 250.5);
        QCOMPARE(note->lines.size(), 2);
        // Row 0 had no mark typed and is stored with 1; the lowercase x typed in row 1 is stored
        // as X.
        QCOMPARE(note->lines[0].mark, QStringLiteral("1"));
        QCOMPARE(note->lines[1].mark, QStringLiteral("X"));
        {
            auto db = m_fixture->folder.open(store::files::CtasCtes);
            // Both stored lines of the new note are marked pagado = no.
            store::QueryView paid(*db, QStringLiteral("SELECT COUNT(*) FROM CtasCtes1 WHERE numero = ? AND pagado = ?"),
                                  {QStringLiteral("000008"), QStringLiteral("no")});
            QCOMPARE(paid.value(0, 0).toInt(), 2);
        }

        // Printed as one non-fiscal document, the quantity as typed.
        const QStringList names = m_fixture->recorder->names();
        QCOMPARE(names.first(), QStringLiteral("AbrirNoFiscal"));
        QCOMPARE(names.last(), QStringLiteral("CerrarNoFiscal"));
        // The printout has 21 fixed rows plus two per grid row, so two rows give 25.
        QCOMPARE(names.count(QStringLiteral("LineaNoFiscal")), 21 + 2 * 2);  // two lines per row
        // Each item row is the five-character code, 28 spaces, then the quantity, which lines it
        // up under CANT. in the heading; the dot typed earlier prints as a comma.
        QVERIFY(printedLines().contains(QStringLiteral("00002") + QString(28, QLatin1Char(' ')) + QStringLiteral("2,5")));

        QVERIFY(windowIsEmpty());
        QVERIFY(text("Text2").isEmpty());
        // QTRY waits, because focus comes back to the number only after the events that follow the
        // save.
        QTRY_COMPARE(focusName(), QStringLiteral("Remito.Text2"));
        // Enter there takes the next number.
        takeNumber();
        // 000008 is now stored, so the next number is 000009.
        QCOMPARE(text("Text2"), QStringLiteral("000009"));
    }

    // Rows 1, 2 and 5: three pairs of item lines in row order, no prices.
    void printoutOfRowsOneTwoAndFive()
    {
        open();
        takeNumber();
        customer(QStringLiteral("0001"));
        scan(0, QStringLiteral("00001"));
        scan(1, QStringLiteral("00002"));
        quantity(1, QStringLiteral("2,5"));
        // Rows 2 and 3 are skipped; the printout still shows the three filled rows one after
        // another with no gap.
        scan(4, QStringLiteral("00003"));
        grabar();
        const QString pad(28, QLatin1Char(' '));
        // Twenty-seven rows: 21 fixed plus two for each of the three items; the number prints as
        // 0000-0008, and row 0, with no quantity typed, prints 1.
        const QStringList expected{
            kDash,
            QChar(242) + QStringLiteral("         R  E  M  I  T  O     R        "),
            QChar(241) + QStringLiteral("                      NUM.0000-0008"),
            QChar(241) + QStringLiteral("DOCUMENTO NO VALIDO COMO FACTURA        "),
            kDash,
            col40(QStringLiteral("PEREZ JUAN")),
            col40(QStringLiteral("RESP. INSCRIPTO")),
            QStringLiteral("20-12345678-6"),
            col40(QStringLiteral("SAN MARTIN 123")),
            col40(QStringLiteral("ROSARIO - SANTA FE")),
            kDash,
            QStringLiteral("CODIGO                            CANT. "),
            QStringLiteral("DESCRIPCION                             "),
            kDash,
            QStringLiteral("00001") + pad + QStringLiteral("1"),
            col40(QStringLiteral("TORNILLO 3/8")),
            QStringLiteral("00002") + pad + QStringLiteral("2,5"),
            col40(QStringLiteral("CAÑO PVC 40")),
            QStringLiteral("00003") + pad + QStringLiteral("1"),
            col40(QStringLiteral("PINTURA LATEX 4L")),
            kDash,
            kBlank,
            QChar(241) + QStringLiteral("FIRMA:__________________________________"),
            kBlank,
            QChar(241) + QStringLiteral("ACLARACION:_____________________________"),
            kBlank,
            kDash,
        };
        const QStringList printed = printedLines();
        // Comparing the sizes first keeps the loop from indexing past the end of the printed list.
        QCOMPARE(printed.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(printed[i], expected[i]);
    }

    // Lines 9 and 10 come from the customer of the code in Text7, sought
    // again when printing: blank where the customer has no address, or a
    // city without province.
    void addressLinesOfTheNotesCustomer_data()
    {
        QTest::addColumn<QString>("lookedUp");  // the last lookup
        QTest::addColumn<QString>("code");      // what Text7 holds when printing
        QTest::addColumn<QString>("line9");
        QTest::addColumn<QString>("line10");
        // Customer 0002 has no address and no province, so both rows come out as full-width
        // blanks.
        QTest::newRow("no address, no province") << "0002" << "0002" << kBlank << kBlank;
        // The lookup fills the header for 0002, but Text7 is then set to 0001; the print and the
        // stored note both follow 0001.
        QTest::newRow("the code typed after the lookup")
            << "0002" << "0001" << col40(QStringLiteral("SAN MARTIN 123")) << col40(QStringLiteral("ROSARIO - SANTA FE"));
    }
    void addressLinesOfTheNotesCustomer()
    {
        QFETCH(QString, lookedUp);
        QFETCH(QString, code);
        QFETCH(QString, line9);
        QFETCH(QString, line10);
        open();
        takeNumber();
        customer(lookedUp);
        // setText without Enter changes the code without running a lookup.
        field("Text7")->setText(code);
        scan(0, QStringLiteral("00003"));
        grabar();
        const QStringList printed = printedLines();
        // One grid row gives 21 + 2 printed rows.
        QCOMPARE(printed.size(), 21 + 2);
        // Indices 8 and 9 are the ninth and tenth printed rows.
        QCOMPARE(printed[8], line9);
        QCOMPARE(printed[9], line10);
        QCOMPARE(stored(QStringLiteral("000008"))->customerCode, code);
    }

    // Twenty rows: the total is the sum of twenty line totals and the
    // balance rises by exactly that. A suspended account takes notes.
    void twentyRowsAreTotalledAndCharged()
    {
        open();
        takeNumber();
        // Customer 0003 is suspended and starts with a zero balance.
        customer(QStringLiteral("0003"));
        for (int r = 0; r < 20; ++r)
            scan(r, r % 2 ? QStringLiteral("00001") : QStringLiteral("00003"));
        // Ten even rows of 00003 at 10,00 and ten odd rows of 00001 at 12,50 give 100 + 125 = 225.
        QCOMPARE(text("Text6"), QStringLiteral("225,00"));  // 10 x 10,00 + 10 x 12,50
        // Choosing Option2 instead of the default Option1 still charges the account, as the
        // balance check shows.
        m_window->findChild<QRadioButton *>(QStringLiteral("Option2"))->setChecked(true);
        grabar();
        QCOMPARE(balanceOf(QStringLiteral("0003")), QStringLiteral("225,00"));
        QCOMPARE(stored(QStringLiteral("000008"))->lines.size(), 20);
    }

    // Nothing printed, stored or charged, and a critical message that names
    // what is missing.
    void refusedBeforeAnything_data()
    {
        // Each row leaves out or spoils exactly one thing; says is a fragment the critical message
        // must contain.
        QTest::addColumn<bool>("number");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("says");
        QTest::newRow("no number") << false << "0001" << true << "" << "número";
        QTest::newRow("no customer") << true << "" << true << "" << "código del cliente";
        QTest::newRow("customer not stored") << true << "0099" << true << "" << "0099";
        QTest::newRow("no rows") << true << "0001" << false << "" << "No hay artículos";
        // Quantity dos is set without Enter, so only the check at save time can catch it; renglón
        // 1 is grid row 0.
        QTest::newRow("quantity not a number") << true << "0001" << true << "dos" << "cantidad del renglón 1";
    }
    void refusedBeforeAnything()
    {
        QFETCH(bool, number);
        QFETCH(QString, code);
        QFETCH(bool, rows);
        QFETCH(QString, quantity);
        QFETCH(QString, says);
        open();
        if (number)
            takeNumber();
        // setText skips the lookup, so an empty code or 0099 reaches the save checks without a
        // lookup message.
        field("Text7")->setText(code);
        if (rows)
            scan(0, QStringLiteral("00003"));
        if (!quantity.isEmpty())
            cell("Text12", 0)->setText(quantity);  // changed without Enter
        // The header count is taken before the save to prove that no note was added.
        const long long before = headers();
        grabar();
        QCOMPARE(m_fixture->messages->shown.size(), 1);
        QCOMPARE(m_fixture->messages->shown[0].icon, services::Icon::Critical);
        QCOMPARE(m_fixture->messages->shown[0].title, QStringLiteral("Error"));
        QVERIFY2(m_fixture->messages->shown[0].text.contains(says), qPrintable(m_fixture->messages->shown[0].text));
        QVERIFY(m_fixture->recorder->calls().isEmpty());
        QCOMPARE(headers(), before);
        // 0001 keeps its seeded 100,00 in every row, including the rows that use 0001.
        QCOMPARE(balanceOf(QStringLiteral("0001")), QStringLiteral("100,00"));
        // The grid keeps whatever rows were entered, so a refused save loses no typing.
        QCOMPARE(m_window->grid()->hasFilledRows(), rows);  // nothing lost
    }

    // Stored first: a printer that refuses leaves the note stored and
    // charged, and the operator is told with the stored number.
    void printerRefusalIsToldWithTheStoredNumber()
    {
        open();
        takeNumber();
        customer(QStringLiteral("0001"));
        scan(0, QStringLiteral("00003"));
        // The recorder is told to refuse LineaNoFiscal with the value 3; the count below shows
        // that exactly three such calls were sent.
        m_fixture->recorder->refuse(QStringLiteral("LineaNoFiscal"), 3);
        grabar();
        // The note was stored and charged before printing began: 100,00 + 10,00 gives 110,00.
        QCOMPARE(balanceOf(QStringLiteral("0001")), QStringLiteral("110,00"));
        QVERIFY(stored(QStringLiteral("000008")));
        // The printer warning comes first, then the usual success message.
        QCOMPARE(m_fixture->messages->shown.size(), 2);
        const services::Message refusal = m_fixture->messages->shown[0];
        QCOMPARE(refusal.icon, services::Icon::Exclamation);
        QVERIFY2(refusal.text.contains(QStringLiteral("LineaNoFiscal")) && refusal.text.contains(QStringLiteral("000008")),
                 qPrintable(refusal.text));
        QCOMPARE(m_fixture->messages->shown[1].text, QStringLiteral("Remito Grabado Correctamente"));
        // Nothing more sent after the refusal; the document is cancelled.
        QCOMPARE(m_fixture->recorder->names().count(QStringLiteral("LineaNoFiscal")), 3);
        QCOMPARE(m_fixture->recorder->names().last(), QStringLiteral("CancelarComprobante"));
        QVERIFY(windowIsEmpty());
    }

    // A stored note shown again is printed again, neither stored nor
    // charged a second time; changed, it is refused.
    void storedNoteShownAgain_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("as stored: printed again") << false;
        QTest::newRow("changed: refused") << true;
    }
    void storedNoteShownAgain()
    {
        QFETCH(bool, changed);
        open();
        // Loading note 000007 fills the window from the stored header and lines.
        typeAndEnter(field("Text2"), QStringLiteral("7"));
        if (changed)
            quantity(1, QStringLiteral("3"));
        // Messages shown while loading are cleared so that only the save's message is counted.
        m_fixture->messages->shown.clear();
        grabar();
        QCOMPARE(headers(), 1);
        QCOMPARE(balanceOf(QStringLiteral("0001")), QStringLiteral("100,00"));
        // In both cases the stored line keeps quantity 1, so an edited quantity of 3 never reaches
        // the database.
        QCOMPARE(stored(QStringLiteral("000007"))->lines[1].quantity, QStringLiteral("1"));
        QCOMPARE(m_fixture->messages->shown.size(), 1);
        if (changed) {
            QCOMPARE(m_fixture->messages->shown[0].icon, services::Icon::Critical);
            QVERIFY(m_fixture->recorder->calls().isEmpty());
            // When changed, the number stays in Text2 and nothing is sent to the printer.
            QCOMPARE(text("Text2"), QStringLiteral("000007"));
        } else {
            QVERIFY(m_fixture->messages->shown[0].text.contains(QStringLiteral("no se grabó")));
            // When unchanged, the note is reprinted under its own number, 0000-0007.
            QVERIFY(printedLines().contains(QChar(241) + QStringLiteral("                      NUM.0000-0007")));
            QVERIFY(windowIsEmpty() && text("Text2").isEmpty());
        }
    }

    void escapeOpensThePickersOfTheNote()
    {
        open();
        takeNumber();
        // Escape in the customer code opens a modal RecordPicker named ConsListaClienteR.
        QTest::keyClick(field("Text7"), Qt::Key_Escape);
        auto *customers = qobject_cast<forms::RecordPicker *>(QApplication::activeModalWidget());
        QVERIFY(customers);
        QCOMPARE(customers->objectName(), QStringLiteral("ConsListaClienteR"));
        customers->close();
        // QTRY waits until closing the picker has ended its modal state.
        QTRY_VERIFY(!QApplication::activeModalWidget());

        QLineEdit *code = cell("Text10", 0);
        code->setFocus();
        QTest::keyClick(code, Qt::Key_Escape);
        // The article picker is not modal, so it is found among the visible windows by name.
        auto *articles = qobject_cast<catalogue::ArticlePicker *>(
            salestest::visibleWindow(QStringLiteral("ConsultaArticulos4precios")));
        QVERIFY(articles);
        articles->close();
    }

    // "C" in a mark: CodigoBarrasRemito stores the code on the article the
    // note looked up last, and the code then finds it.
    void barCodeFromTheNote()
    {
        open();
        takeNumber();
        scan(0, QStringLiteral("00003"));
        QLineEdit *mark = cell("Text3", 0);
        mark->setFocus();
        // Typing C in a row's mark opens the CodigoBarrasRemito window.
        QTest::keyClick(mark, Qt::Key_C);
        QPointer<QWidget> window = salestest::visibleWindow(QStringLiteral("CodigoBarrasRemito"));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Codigo de Barras"));
        auto *box = window->findChild<QLineEdit *>(QStringLiteral("Text1"));
        QVERIFY(box && box->text().isEmpty());
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("4006381333931"));
        QTest::keyClick(box, Qt::Key_Return);
        // The window may be deleted when it closes, which the QPointer turns into a null check.
        QTRY_VERIFY(!window || !window->isVisible());
        // Once the code is entered, the mark shows 1 instead of the C.
        QCOMPARE(mark->text(), QStringLiteral("1"));

        // The bar code now finds article 00003 in another row.
        scan(1, QStringLiteral("4006381333931"));
        QCOMPARE(cell("Text10", 1)->text(), QStringLiteral("00003"));
        QCOMPARE(cell("Text11", 1)->text(), QStringLiteral("PINTURA LATEX 4L"));
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots; the moc include is needed
// because this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TstRemitoWindow)
#include "tst_remito_window.moc"
