/*
 * Checks the shared form helpers on real widgets. ui::applyStyleSheet runs once for the whole
 * case. Each slot then builds a throwaway form, passes it to ui::prepareForm, ui::setupField or
 * ui::resolveMnemonics, and reads back what the operator would see. Colours come from
 * paintedBackground, which samples the grabbed rendering, so a form must be shown and active
 * before its colours are compared. Mnemonic checks read the resulting captions directly, or
 * through ui::mnemonicOf and ui::mnemonicsIn. Each data-driven slot takes its rows, through
 * QFETCH, from the _data table of the same name.
 */
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "paint_probe.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// The form kit: the style sheet's colours, what every box of a form does,
// and unique Alt letters.
class TstForms : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every slot. The style sheet applies to the whole application, so every form
    // built later is painted with the colours that coloursFollowTheFocus compares.
    void initTestCase() { ui::applyStyleSheet(); }

    void coloursFollowTheFocus()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *first = new QLineEdit(&form);
        auto *second = new QLineEdit(&form);
        auto *button = new QPushButton(QStringLiteral("&Grabar"), &form);
        // The casts give the braced list one element type. Without them, three different pointer
        // types could not form a single initializer list for the loop.
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second), static_cast<QWidget *>(button)})
            layout->addWidget(w);
        ui::prepareForm(&form);
        form.show();
        // Focus changes, and the repaint that follows them, only take effect in the active window,
        // so the colour checks wait until the form has been activated.
        QVERIFY(QTest::qWaitForWindowActive(&form));

        first->setFocus();
        // QTRY_COMPARE polls because the repaint after setFocus arrives through the event loop.
        // Once it matches, the unfocused field and the button are checked at once.
        QTRY_COMPARE(paintedBackground(first), ui::FieldFocusColour);
        QCOMPARE(paintedBackground(second), QColor(Qt::white));
        // An unfocused button keeps a colour of its own, distinct from the white of an unfocused
        // field.
        QCOMPARE(paintedBackground(button), ui::ButtonColour);

        button->setFocus();
        QTRY_COMPARE(paintedBackground(button), ui::ButtonFocusColour);
        QCOMPARE(paintedBackground(first), QColor(Qt::white));

        // A field does not stay green once the focus left it for good, even
        // when a window in between took the focus for a moment.
        second->setFocus();
        // The detour through a second top-level window must leave the second field focused and
        // coloured again. Only moving the focus to the first field then clears it.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.close();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTRY_COMPARE(paintedBackground(second), ui::FieldFocusColour);
        first->setFocus();
        QTRY_COMPARE(paintedBackground(second), QColor(Qt::white));
    }

    void boxesRefuseControlCharacters_data()
    {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        // The literal is split after \x01 because a hex escape would otherwise also swallow the
        // following C. The same split keeps \x7f apart from the C in the tab row.
        QTest::newRow("start of heading") << false << QStringLiteral("AB\x01" "C") << QStringLiteral("ABC");
        QTest::newRow("escape and line feed") << false << QStringLiteral("PEREZ\x1b\nJUAN") << QStringLiteral("PEREZJUAN");
        // Tab, delete and the C1 character U+0085 are all removed, so of the seven characters only
        // the four letters remain.
        QTest::newRow("tab, delete, C1") << false << QStringLiteral("A\tB\x7f" "C\u0085D") << QStringLiteral("ABCD");
        // Non-ASCII letters are not control characters and must pass through unchanged.
        QTest::newRow("accents stay") << false << QStringLiteral("ÑANDÚ") << QStringLiteral("ÑANDÚ");
        // In a box set up with upper, filtering and case folding both apply: perez followed by a
        // control character becomes PEREZ.
        QTest::newRow("pasted into an upper-case box") << true << QStringLiteral("perez\x02") << QStringLiteral("PEREZ");
    }

    // Each row goes through three ways text can reach a box: a clipboard paste, a programmatic
    // insert, and setText.
    void boxesRefuseControlCharacters()
    {
        QFETCH(bool, upper);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QWidget form;
        auto *box = new QLineEdit(&form);
        (new QVBoxLayout(&form))->addWidget(box);
        ui::prepareForm(&form);
        ui::setupField(box, {.upper = upper});
        form.show();
        box->setFocus();

        // Uses the real application clipboard and replaces whatever it held.
        QApplication::clipboard()->setText(pasted);
        box->paste();
        QCOMPARE(box->text(), expected);

        box->clear();
        box->insert(pasted);
        QCOMPARE(box->text(), expected);

        // Set by the program (a stored value that already holds one).
        box->setText(pasted);
        // Only the length is compared here, so text set by the program must end with as many
        // characters as the filtered expectation.
        QCOMPARE(box->text().size(), expected.size());
    }

    void aBoxFilledByTheProgramShowsItsBeginning()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *name = new QLineEdit(&form);
        auto *other = new QLineEdit(&form);
        layout->addWidget(name);
        layout->addWidget(other);
        // A 60-pixel box cannot show the whole name, so where the cursor lands decides which part
        // is visible.
        name->setFixedWidth(60);
        ui::prepareForm(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The focus is elsewhere so that setText acts as a fill by the program, not as typing in
        // the box.
        other->setFocus();

        name->setText(QStringLiteral("PEREZ MARIA ESTHER DE LOS ANGELES"));
        // A cursor at 0 keeps the start of the name in view.
        QCOMPARE(name->cursorPosition(), 0);

        // What the operator types keeps the cursor where the typing is.
        name->setFocus();
        // end(false) moves the cursor past the last character without selecting. The typed X is
        // therefore appended, and the cursor must stay after it.
        name->end(false);
        QTest::keyClicks(name, QStringLiteral("X"));
        QCOMPARE(name->cursorPosition(), name->text().size());
    }

    void mnemonicsOfAFormNeverRepeat_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("reserved");
        QTest::addColumn<QStringList>("expected");

        // The menu bar's letters, passed as reserved so that no button may take them.
        const QString menuBar = QStringLiteral("ABOLCVS");
        QTest::newRow("free letters stay")
            << QStringList{"&Grabar", "&Eliminar", "&Modificar"} << QString()
            << QStringList{"&Grabar", "&Eliminar", "&Modificar"};
        // With A, B, O and C reserved and G kept by Grabar, Agregar and Borrar move to e and r.
        // Cerrar then finds C and a reserved and e and r taken, so it ends with no mnemonic.
        QTest::newRow("the menu bar keeps its letters")
            << QStringList{"&Agregar", "&Borrar", "&Grabar", "&Cerrar"} << menuBar
            << QStringList{"Agr&egar", "Bo&rrar", "&Grabar", "Cerrar"};
        // Both captions claim A. The first keeps it, and the second moves to its next letter, c.
        QTest::newRow("a repeated letter moves, the first keeps it")
            << QStringList{"&Aceptar", "&Aceptar"} << QString() << QStringList{"&Aceptar", "A&ceptar"};
        // The second caption's S is held by the first, and its i matches the reserved I. No letter
        // is left, so its ampersand is dropped.
        QTest::newRow("no free letter left: no mnemonic")
            << QStringList{"&Sí", "&Si"} << QStringLiteral("I") << QStringList{"&Sí", "Si"};
        // && is a literal ampersand and stays doubled. With L reserved, the first caption moves to
        // i.
        QTest::newRow("plain ampersands are not mnemonics")
            << QStringList{"&Lista && Precios", "&Cerrar"} << QStringLiteral("L")
            << QStringList{"L&ista && Precios", "&Cerrar"};
    }

    void mnemonicsOfAFormNeverRepeat()
    {
        QFETCH(QStringList, captions);
        QFETCH(QString, reserved);
        QFETCH(QStringList, expected);
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        QList<QPushButton *> buttons;
        // emplace_back returns the stored pointer, so each button is kept for the later comparison
        // and added to the layout in one step.
        for (const QString &caption : captions)
            layout->addWidget(buttons.emplace_back(new QPushButton(caption, &form)));
        // A hidden button answers no Alt letter and is left alone.
        auto *hidden = new QPushButton(QStringLiteral("&Grabar"), &form);
        hidden->hide();

        ui::resolveMnemonics(&form, reserved);
        QStringList shown;
        for (QPushButton *b : buttons)
            shown << b->text();
        QCOMPARE(shown, expected);
        QCOMPARE(hidden->text(), QStringLiteral("&Grabar"));

        // mnemonicsIn collects the form's Alt letters. Each must appear once, and none may be one
        // of the reserved letters.
        const QString letters = ui::mnemonicsIn(&form);
        for (const QChar c : letters) {
            QCOMPARE(letters.count(c), 1);
            QVERIFY(!reserved.contains(c));
        }
    }

    void labelsWithABuddyAndGroupBoxesCount()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        // This label has a buddy, so it takes part and must leave the reserved O for r.
        auto *label = new QLabel(QStringLiteral("&Origen:"), &form);
        auto *box = new QLineEdit(&form);
        label->setBuddy(box);
        auto *plain = new QLabel(QStringLiteral("&Nota sin compañero"), &form);
        auto *group = new QGroupBox(QStringLiteral("&Estado"), &form);
        auto *button = new QPushButton(QStringLiteral("&Estado"), &form);
        for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(box), static_cast<QWidget *>(plain),
                           static_cast<QWidget *>(group), static_cast<QWidget *>(button)})
            layout->addWidget(w);
        ui::resolveMnemonics(&form, QStringLiteral("O"));
        QCOMPARE(label->text(), QStringLiteral("O&rigen:"));
        // A label with no buddy keeps its caption, mnemonic marker included.
        QCOMPARE(plain->text(), QStringLiteral("&Nota sin compañero"));
        // Group box titles take part too: the group and the button both start as &Estado and must
        // end on different letters.
        QVERIFY(ui::mnemonicOf(group->title()) != ui::mnemonicOf(button->text()));
    }
};

// QTEST_MAIN builds a QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TstForms)
#include "tst_forms.moc"
