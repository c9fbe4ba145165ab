/*
 * Exercises the category window Rubro, and the category pickers opened by it and by the article
 * and bulk-increase windows, against a store of seven categories. Each test opens a window with
 * open(), types into boxes and clicks buttons by object name. It then checks box text, focus, the
 * Bandera and BanNuevo properties and the stored categories. Message boxes go through a
 * MessagesGuard: shown() lists each message raised, and answers scripts the replies to yes/no
 * questions. init fixes today's date and sets the pause scale to 0; cleanup releases the guard and
 * fixture, then restores both.
 */
#include "catalogue/articulos_window.h"
#include "catalogue/aumenta_costo.h"
#include "catalogue/rubro_pickers.h"
#include "catalogue/rubro_window.h"
#include "catalogue_fixture.h"
#include "common/services.h"
#include "fake_messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using catalogue::Rubro;
using catalogue::RubroPicker;
using catalogue::RubroPickerKind;
using services::Icon;

class TstRubro : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> m_fixture;
    std::unique_ptr<MessagesGuard> m_messages;

    // Builds the window with its default constructor and shows it. It then waits for activation so
    // key clicks reach it; a window that stays inactive only logs a warning.
    template <typename W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>();
        w->show();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("window not active");
        return w;
    }
    static QLineEdit *box(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); }
    static void click(QWidget *w, const char *name) { w->findChild<QPushButton *>(QLatin1String(name))->click(); }
    // Messages recorded since init, oldest first; tests index it by position to trace each message
    // raised.
    QList<services::Message> &shown() { return (*m_messages)->shown; }

    // The picker the window opened (modal), waiting for it to be active.
    static RubroPicker *picker(QWidget *caller)
    {
        // Looks for the picker among the caller's children. A null result is returned as is, and
        // each caller checks it with QVERIFY.
        RubroPicker *p = caller->findChild<RubroPicker *>();
        if (p && !QTest::qWaitForWindowActive(p))
            qWarning("picker not active");
        return p;
    }

private slots:
    void init()
    {
        services::setPauseScale(0);
        // With the date fixed, the date box reads 11/12/2026 on opening.
        services::setToday(QDate(2026, 12, 11));
        m_fixture = std::make_unique<CatalogueFixture>();
        // Stored order matters. Unsorted pickers list HERRAMIENTAS first with PINTURAS at row 2,
        // the highest code is 0007, and Jardin is the only lower-case description.
        const char *rows[][2] = {{"0001", "HERRAMIENTAS"}, {"0002", "BULONES Y FERRETERIA"}, {"0003", "PINTURAS"},
                                 {"0004", "FERRETERIA"},   {"0005", "ELECTRICIDAD"},         {"0006", "Jardin"},
                                 {"0007", "ADHESIVOS"}};
        for (const auto &r : rows)
            m_fixture->addRubro(QLatin1String(r[0]), QLatin1String(r[1]));
        m_messages = std::make_unique<MessagesGuard>();
    }
    void cleanup()
    {
        // Released in the reverse order of init.
        m_messages.reset();
        m_fixture.reset();
        services::setToday(QDate());
        services::setPauseScale(1);
    }

    void opening()
    {
        auto w = open<Rubro>();
        QCOMPARE(w->objectName(), QStringLiteral("Rubro"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Rubros"));
        // Both flags start false: the window opens idle, with the description box locked.
        QCOMPARE(w->property("Bandera").toBool(), false);
        QCOMPARE(w->property("BanNuevo").toBool(), false);
        QVERIFY(box(w.get(), "Text1")->text().isEmpty());
        QVERIFY(box(w.get(), "Text2")->isReadOnly());
        QCOMPARE(box(w.get(), "Text3")->text(), QStringLiteral("11/12/2026"));
    }

    void lookup()
    {
        auto w = open<Rubro>();
        // Enter on a stored code fills the description and moves focus to it.
        QTest::keyClicks(box(w.get(), "Text1"), "0003");
        QTest::keyClick(box(w.get(), "Text1"), Qt::Key_Return);
        QCOMPARE(box(w.get(), "Text2")->text(), QStringLiteral("PINTURAS"));
        QCOMPARE(QApplication::focusWidget(), box(w.get(), "Text2"));
        // A code no category has: the code box empties, the description stays.
        box(w.get(), "Text1")->setFocus();
        box(w.get(), "Text1")->setText(QStringLiteral("0099"));
        QTest::keyClick(box(w.get(), "Text1"), Qt::Key_Return);
        QCOMPARE(box(w.get(), "Text1")->text(), QString());
        QCOMPARE(box(w.get(), "Text2")->text(), QStringLiteral("PINTURAS"));
        QCOMPARE(QApplication::focusWidget(), box(w.get(), "Text2"));
        QVERIFY(shown().isEmpty());
        // Letters in the code box keep their case; in the description box
        // they turn to upper case.
        box(w.get(), "Text1")->clear();
        QTest::keyClicks(box(w.get(), "Text1"), "ab");
        QCOMPARE(box(w.get(), "Text1")->text(), QStringLiteral("ab"));
    }

    void addSaveAndTheFlags()
    {
        auto w = open<Rubro>();
        // Agregar proposes 0008, the code after the seven stored ones. It sets both flags, unlocks
        // the description and focuses it, and typing there is upper-cased.
        click(w.get(), "cmdAgregar");
        QCOMPARE(box(w.get(), "Text1")->text(), QStringLiteral("0008"));
        QVERIFY(w->property("Bandera").toBool());
        QVERIFY(w->property("BanNuevo").toBool());
        QVERIFY(!box(w.get(), "Text2")->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), box(w.get(), "Text2"));
        QTest::keyClicks(box(w.get(), "Text2"), "plomeria");
        QCOMPARE(box(w.get(), "Text2")->text(), QStringLiteral("PLOMERIA"));
        // Enter in the code box during an add keeps the focus there.
        box(w.get(), "Text1")->setFocus();
        // While adding, Enter in the code box does no lookup, so the typed description is not
        // replaced.
        QTest::keyClick(box(w.get(), "Text1"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(w.get(), "Text1"));
        QCOMPARE(box(w.get(), "Text2")->text(), QStringLiteral("PLOMERIA"));

        // Closing while editing is refused.
        click(w.get(), "cmdCerrar");
        // The refusal is the only message so far, and the window stays open.
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].title, QStringLiteral("ERROR"));
        QCOMPARE(shown()[0].text, QStringLiteral("DEBE GUARDAR LOS CAMBIOS PARA PODER SALIR"));
        QCOMPARE(shown()[0].icon, Icon::Critical);
        QVERIFY(w->isVisible());

        // Saving stores the new category under 0008 and returns the window to idle: flags cleared,
        // code box empty and focused, description locked.
        click(w.get(), "cmdGrabar");
        QCOMPARE(m_fixture->rubros().value("0008"), QStringLiteral("PLOMERIA"));
        QVERIFY(!w->property("Bandera").toBool());
        QVERIFY(!w->property("BanNuevo").toBool());
        QVERIFY(box(w.get(), "Text1")->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), box(w.get(), "Text1"));
        QVERIFY(box(w.get(), "Text2")->isReadOnly());

        // Idle: nothing to save.
        click(w.get(), "cmdGrabar");
        QCOMPARE(shown().size(), 2);
        QCOMPARE(shown()[1].title, QStringLiteral("ERROR"));
        QCOMPARE(shown()[1].text, QStringLiteral("NO HAY DATOS QUE GUARDAR"));
        // Seven stored plus the one added; the idle save added nothing.
        QCOMPARE(m_fixture->rubros().size(), 8);

        QPointer<Rubro> guard(w.get());
        // Closing is allowed once the window is idle.
        click(w.get(), "cmdCerrar");
        QVERIFY(!w->isVisible());
    }

    void modify()
    {
        auto w = open<Rubro>();
        click(w.get(), "cmdModificar");   // nothing looked up
        // Modifying before any lookup raises one critical error and leaves the window idle.
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].icon, Icon::Critical);
        QVERIFY(!w->property("Bandera").toBool());
        QVERIFY(box(w.get(), "Text2")->isReadOnly());

        QTest::keyClicks(box(w.get(), "Text1"), "0005");
        QTest::keyClick(box(w.get(), "Text1"), Qt::Key_Return);
        // After looking up 0005, Modificar sets Bandera and selects the whole description, so
        // typed text replaces it instead of being appended.
        click(w.get(), "cmdModificar");
        QVERIFY(w->property("Bandera").toBool());
        QCOMPARE(box(w.get(), "Text2")->selectedText(), QStringLiteral("ELECTRICIDAD"));
        QTest::keyClicks(box(w.get(), "Text2"), "electricidad y gas");
        // Enter in the description during a modification goes to "&Grabar".
        QTest::keyClick(box(w.get(), "Text2"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdGrabar"));
        click(w.get(), "cmdGrabar");
        // Saved upper-cased over the old text; a count of seven shows the category was replaced,
        // not added.
        QCOMPARE(m_fixture->rubros().value("0005"), QStringLiteral("ELECTRICIDAD Y GAS"));
        QCOMPARE(m_fixture->rubros().size(), 7);
    }

    void eliminate()
    {
        auto w = open<Rubro>();
        // Nothing looked up since opening: nothing is deleted, and the
        // operator is told.
        click(w.get(), "cmdEliminar");
        // One plain error, not a question, and nothing removed.
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].icon, Icon::Critical);
        QVERIFY(!shown()[0].yesNo);
        QCOMPARE(m_fixture->rubros().size(), 7);

        QTest::keyClicks(box(w.get(), "Text1"), "0003");
        QTest::keyClick(box(w.get(), "Text1"), Qt::Key_Return);
        (*m_messages)->answers = {services::Answer::No};
        click(w.get(), "cmdEliminar");
        QCOMPARE(shown().size(), 2);
        QCOMPARE(shown()[1].title, QStringLiteral("ELIMINAR"));
        QCOMPARE(shown()[1].text, QStringLiteral("¿DESEA ELIMINAR EL RUBRO?"));
        QCOMPARE(shown()[1].icon, Icon::Critical);
        QVERIFY(shown()[1].yesNo);
        QCOMPARE(m_fixture->rubros().size(), 7);

        (*m_messages)->answers = {services::Answer::Yes};
        click(w.get(), "cmdEliminar");
        QVERIFY(!m_fixture->rubros().contains("0003"));
        QCOMPARE(box(w.get(), "Text2")->text(), QStringLiteral("PINTURAS"));   // the boxes keep their text

        // After the delete nothing is looked up any more.
        click(w.get(), "cmdEliminar");
        // Message 4 is a plain error again, and six categories remain.
        QCOMPARE(shown().size(), 4);
        QVERIFY(!shown()[3].yesNo);
        QCOMPARE(m_fixture->rubros().size(), 6);
    }

    // ---- pickers

    void pickerOfTheCategoryWindow()
    {
        auto w = open<Rubro>();
        // Escape in the code box opens the modal picker.
        QTest::keyClick(box(w.get(), "Text1"), Qt::Key_Escape);
        RubroPicker *p = picker(w.get());
        QVERIFY(p);
        QCOMPARE(p->objectName(), QStringLiteral("ConsListaRubros"));
        QCOMPARE(p->windowTitle(), QStringLiteral("Consulta - Rubros"));
        QVERIFY(p->isModal());
        // Not sorted: stored order.
        QCOMPARE(p->value(0, QStringLiteral("DESCRI")), QStringLiteral("HERRAMIENTAS"));
        QTest::keyClicks(p->searchBox(), "fer");
        // fer is upper-cased to FER. In stored order, the first description beginning with it is
        // FERRETERIA, code 0004, because BULONES Y FERRETERIA only contains it.
        QTest::keyClick(p->searchBox(), Qt::Key_Return);
        QCOMPARE(p->value(p->currentRow(), QStringLiteral("DESCRI")), QStringLiteral("FERRETERIA"));
        // Taking the row puts 0004 in the code box, selected, and leaves the description empty.
        QTest::keyClick(p->list(), Qt::Key_Return);
        QCOMPARE(box(w.get(), "Text1")->text(), QStringLiteral("0004"));
        // QTRY is used because focus returns to the window only after the picker closes, which can
        // need further event processing.
        QTRY_COMPARE(QApplication::focusWidget(), box(w.get(), "Text1"));
        QCOMPARE(box(w.get(), "Text1")->selectedText(), QStringLiteral("0004"));
        QVERIFY(box(w.get(), "Text2")->text().isEmpty());
    }

    void pickerOfTheArticleWindow()
    {
        auto w = open<catalogue::Articulos>();
        box(w.get(), "Text6")->setFocus();
        // Escape in Text6 opens the article window's category picker, which is sorted.
        QTest::keyClick(box(w.get(), "Text6"), Qt::Key_Escape);
        RubroPicker *p = picker(w.get());
        QVERIFY(p);
        QCOMPARE(p->objectName(), QStringLiteral("ConsListaRubrosA"));
        // Sorted by description first, upper case before lower case.
        QStringList order;
        for (int r = 0; r < p->rowCount(); ++r)
            order << p->value(r, QStringLiteral("DESCRI"));
        QCOMPARE(order, (QStringList{"ADHESIVOS", "BULONES Y FERRETERIA", "ELECTRICIDAD", "FERRETERIA",
                                     "HERRAMIENTAS", "Jardin", "PINTURAS"}));
        QTest::keyClicks(p->searchBox(), "PIN");
        QTest::keyClick(p->searchBox(), Qt::Key_Return);
        // Taking PINTURAS fills both the code box Text6 and the description box Text7.
        QTest::keyClick(p->list(), Qt::Key_Return);
        QCOMPARE(box(w.get(), "Text6")->text(), QStringLiteral("0003"));
        QCOMPARE(box(w.get(), "Text7")->text(), QStringLiteral("PINTURAS"));
        QTRY_COMPARE(QApplication::focusWidget(), box(w.get(), "Text6"));
    }

    void pickerOfTheBulkIncrease()
    {
        auto w = open<catalogue::AumentaCosto>();
        // cmdBuscar opens an unsorted picker, so row 0 is HERRAMIENTAS.
        w->findChild<QPushButton *>(QStringLiteral("cmdBuscar"))->click();
        RubroPicker *p = picker(w.get());
        QVERIFY(p);
        QCOMPARE(p->objectName(), QStringLiteral("ConsListaRubrosB"));
        QCOMPARE(p->value(0, QStringLiteral("DESCRI")), QStringLiteral("HERRAMIENTAS"));
        QTableView *list = p->list();
        // Row 2 in stored order is PINTURAS, code 0003. A single click makes it current, and the
        // double click takes it into Text1 and Text2.
        const QRect cell = list->visualRect(list->model()->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(box(w.get(), "Text1")->text(), QStringLiteral("0003"));
        QCOMPARE(box(w.get(), "Text2")->text(), QStringLiteral("PINTURAS"));
        QTRY_COMPARE(QApplication::focusWidget(), box(w.get(), "Text1"));
    }

    void supplierPickerOfTheArticleWindow()
    {
        // Added with codes in reverse order, so that only sorting by name puts ACME SA first.
        m_fixture->addProveedor("0002", "ZAPATA HNOS");
        m_fixture->addProveedor("0001", "ACME SA");
        auto w = open<catalogue::Articulos>();
        box(w.get(), "Text3")->setFocus();
        QTest::keyClick(box(w.get(), "Text3"), Qt::Key_Escape);
        // This picker is a plain RecordPicker, found by its object name.
        auto *p = w->findChild<forms::RecordPicker *>(QStringLiteral("ConsListaProveedorA"));
        QVERIFY(p);
        QVERIFY(QTest::qWaitForWindowActive(p));
        p->list()->setFocus();
        QTest::keyClick(p->list(), Qt::Key_Return);   // the first of the sorted list
        // The code lands in Text3 and the name in Text4.
        QCOMPARE(box(w.get(), "Text3")->text(), QStringLiteral("0001"));
        QCOMPARE(box(w.get(), "Text4")->text(), QStringLiteral("ACME SA"));
        QTRY_COMPARE(QApplication::focusWidget(), box(w.get(), "Text3"));
    }

    void pickerEscapeFillsNothing()
    {
        auto w = open<catalogue::Articulos>();
        // cmdRubros opens the same category picker that Escape in Text6 does.
        w->findChild<QPushButton *>(QStringLiteral("cmdRubros"))->click();
        // The QPointer turns null once the picker object is destroyed, which QTRY_VERIFY waits for
        // after Escape.
        QPointer<RubroPicker> p = picker(w.get());
        QVERIFY(p);
        QTest::keyClick(p->searchBox(), Qt::Key_Escape);
        QTRY_VERIFY(!p);
        // Escape fills neither the code box nor the description box.
        QVERIFY(box(w.get(), "Text6")->text().isEmpty());
        QVERIFY(box(w.get(), "Text7")->text().isEmpty());
    }
};

QTEST_MAIN(TstRubro)
#include "tst_rubro.moc"
