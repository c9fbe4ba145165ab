/*
 * Loads the application's style sheet from a compiled-in resource and gives each form its field
 * and button behaviour and its Alt-letter mnemonics. Mnemonics are read from the captions of
 * buttons, group boxes and buddied labels. When two captions claim the same letter,
 * resolveMnemonics keeps the first and moves each later one to a free letter of its own caption.
 * prepareForm runs the field setup first and resolves mnemonics last.
 */
#include "forms.h"

#include "fields.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <vector>

// Resources of a static library are registered by hand.
static void initStyleResource()
{
    Q_INIT_RESOURCE(torvi);
}

namespace ui {

namespace {

// The ampersand that marks the mnemonic of a caption, or -1.
int mnemonicPosition(const QString &caption)
{
    // A doubled ampersand is a literal one and is skipped as a pair. For example, "Save && &Close"
    // gives the index of the ampersand before C. A trailing ampersand has no letter after it and
    // gives -1.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

// A control that shows a caption with a mnemonic.
struct Captioned {
    QWidget *widget = nullptr;
    QString caption;
    void set(const QString &text) const
    {
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setText(text);
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            group->setTitle(text);
        else if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(text);
    }
};

bool explicitlyHidden(QWidget *w, QWidget *form)
{
    // Only a hide the program asked for counts, not isVisible(). isVisible() is false for every
    // control before the form is first shown, which would leave a form being prepared with no
    // captions at all.
    for (QWidget *p = w; p && p != form; p = p->parentWidget())
        if (p->testAttribute(Qt::WA_WState_ExplicitShowHide) && p->testAttribute(Qt::WA_WState_Hidden))
            return true;
    return false;
}

// The controls of the form that answer an Alt letter: buttons, group boxes
// and labels with a buddy that are not hidden, inside the form's own window
// (not in a dialog the form owns).
std::vector<Captioned> captionedControls(QWidget *form)
{
    std::vector<Captioned> found;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        // Controls whose window differs belong to a dialog the form owns and are left out.
        if (w->window() != form->window() || explicitlyHidden(w, form))
            continue;
        QString caption;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            caption = button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            caption = group->title();
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            caption = label->text();
        else
            continue;
        if (mnemonicPosition(caption) >= 0)
            found.push_back({w, caption});
    }
    return found;
}

} // namespace

QString styleSheetText()
{
    initStyleResource();
    QFile file(QStringLiteral(":/torvi/torvi.qss"));
    // An unreadable resource gives an empty sheet.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void applyStyleSheet()
{
    // Before the application object exists there is nothing to style.
    if (qApp)
        qApp->setStyleSheet(styleSheetText());
}

QChar mnemonicOf(const QString &caption)
{
    const int at = mnemonicPosition(caption);
    // The letter is upper-cased so that comparisons ignore case; a caption without a mnemonic
    // gives a null QChar.
    return at < 0 ? QChar() : caption[at + 1].toUpper();
}

QString withMnemonicAt(const QString &caption, int index)
{
    // The index counts in the caption without its current mnemonic ampersand. For example,
    // ("&Borrar", 2) gives "Bo&rrar", and an index out of range gives the plain caption with no
    // mnemonic.
    QString plain = caption;
    const int at = mnemonicPosition(plain);
    if (at >= 0)
        plain.remove(at, 1);
    if (index < 0 || index >= plain.size())
        return plain;
    plain.insert(index, QLatin1Char('&'));
    return plain;
}

QString mnemonicsIn(QWidget *form)
{
    QString letters;
    for (const Captioned &c : captionedControls(form))
        letters.append(mnemonicOf(c.caption));
    return letters;
}

void resolveMnemonics(QWidget *form, const QString &reserved)
{
    if (!form)
        return;
    // Reserved letters are upper-cased, like mnemonicOf's results, so that contains() matches
    // them.
    QString used = reserved.toUpper();
    const std::vector<Captioned> controls = captionedControls(form);

    // First come, first served for letters still free.
    std::vector<Captioned> moving;
    // Each control found here has a mnemonic, so each letter is a real one.
    for (const Captioned &c : controls) {
        const QChar letter = mnemonicOf(c.caption);
        if (!used.contains(letter))
            used.append(letter);
        else
            moving.push_back(c);
    }

    // The plain caption's letters that are still free, in caption order
    // starting after the current mnemonic.
    auto freeLetters = [&used](const QString &caption) {
        const int at = mnemonicPosition(caption);
        QString plain = caption;
        // The mnemonic exists, so at is at least 0 and plain keeps at least one character, which
        // makes n non-zero.
        plain.remove(at, 1);
        std::vector<int> choices;
        const int n = int(plain.size());
        for (int k = 1; k <= n; ++k) {
            // The search starts just after the old letter, wraps round and tries the old letter
            // last. For example, "Guardar" with the old mnemonic at 0 tries u, a, r, d, a, r, then
            // G.
            const int i = (at + k) % n;
            const QChar c = plain[i].toUpper();
            if (!c.isLetterOrNumber() || used.contains(c))
                continue;
            // A character after a literal ampersand is skipped, since an ampersand inserted before
            // it would pair with that one.
            if (i > 0 && plain[i - 1] == QLatin1Char('&'))
                continue;
            if (std::none_of(choices.begin(), choices.end(),
                             [&](int j) { return plain[j].toUpper() == c; }))
                choices.push_back(i);
        }
        return std::pair{plain, choices};
    };

    while (!moving.empty()) {
        // The free choices are recounted each round because used grows. The control with the
        // fewest choices goes first, and ties go to the earliest, so scarce letters reach the
        // captions that need them.
        auto best = std::min_element(moving.begin(), moving.end(), [&](const Captioned &a, const Captioned &b) {
            return freeLetters(a.caption).second.size() < freeLetters(b.caption).second.size();
        });
        const auto [plain, choices] = freeLetters(best->caption);
        if (choices.empty()) {
            // With no free letter the caption is shown without a mnemonic.
            best->set(plain);
        } else {
            QString text = plain;
            text.insert(choices.front(), QLatin1Char('&'));
            best->set(text);
            used.append(plain[choices.front()].toUpper());
        }
        moving.erase(best);
    }
}

void prepareForm(QWidget *form)
{
    if (!form)
        return;
    for (QLineEdit *edit : form->findChildren<QLineEdit *>())
        prepareField(edit);
    for (QPushButton *button : form->findChildren<QPushButton *>())
        setupButton(button);
    // Any valid value of the property turns on styled-background painting, so the style sheet's
    // background shows on a plain widget.
    if (form->property("torviBackground").isValid())
        form->setAttribute(Qt::WA_StyledBackground, true);
    // Runs last, so that it sees the captions as they stand once the form is set up.
    resolveMnemonics(form);
}

} // namespace ui
