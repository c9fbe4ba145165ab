#include "fields.h"

#include "application.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QValidator>

#include <algorithm>

namespace ui {

namespace {

// The validator of every text box: control characters (typed, pasted or
// set by the program) never enter the box, and an upper-case box turns
// pasted letters to upper case as it does typed ones.
class TextFilter final : public QValidator {
public:
    explicit TextFilter(QObject *parent) : QValidator(parent) {}
    void setUpper(bool upper) { m_upper = upper; }

    State validate(QString &input, int &pos) const override
    {
        const QString clean = withoutControlCharacters(input);
        if (clean.size() != input.size()) {
            pos = std::clamp(int(pos - (input.size() - clean.size())), 0, int(clean.size()));
            input = clean;
        }
        if (m_upper) {
            const QString upper = input.toUpper();
            if (upper.size() == input.size())
                input = upper;
        }
        return Acceptable;
    }

private:
    bool m_upper = false;
};

// What every text box does beyond its own editing: the options of
// setupField and the rules every box of a form follows. One filter per box,
// found again by its object name, so that setupField and prepareField can
// both reach it.
class FieldFilter final : public QObject {
public:
    explicit FieldFilter(QLineEdit *field) : QObject(field), m_field(field)
    {
        setObjectName(QStringLiteral("torviFieldFilter"));
        field->installEventFilter(this);
        if (!field->validator())
            field->setValidator(new TextFilter(field));
        // A box filled by the program shows the beginning of its text, not
        // the end that a long name would otherwise scroll to.
        // (A text the operator typed or pasted marks the box modified; one
        // the program set does not.)
        QObject::connect(field, &QLineEdit::textChanged, this, [field] {
            if (!field->isModified() && !field->hasFocus())
                field->setCursorPosition(0);
        });
        if (!field->text().isEmpty() && !field->hasFocus())
            field->setCursorPosition(0);
    }

    static FieldFilter *of(QLineEdit *field)
    {
        if (auto *existing = field->findChild<FieldFilter *>(QStringLiteral("torviFieldFilter"),
                                                             Qt::FindDirectChildrenOnly))
            return existing;
        return new FieldFilter(field);
    }

    void setOptions(FieldOptions options)
    {
        m_options = options;
        if (auto *filter = dynamic_cast<TextFilter *>(const_cast<QValidator *>(m_field->validator())))
            filter->setUpper(options.upper);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return convertKey(watched, static_cast<QKeyEvent *>(event));
        case QEvent::InputMethod:
            if (m_options.upper) {
                auto *ime = static_cast<QInputMethodEvent *>(event);
                ime->setCommitString(ime->commitString().toUpper(), ime->replacementStart(),
                                     ime->replacementLength());
            }
            break;
        case QEvent::MouseButtonRelease:
            if (selectsOnClick()) {
                // Let the box finish the click first, then select everything.
                static_cast<QObject *>(m_field)->event(event);
                m_field->selectAll();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool selectsOnClick() const
    {
        const QVariant own = m_field->property("selectOnClick");
        return m_options.selectOnClick && (!own.isValid() || own.toBool());
    }

    // Replaces a typed "." by "," and lower-case letters by upper case by
    // sending the converted key in place of the original one.
    bool convertKey(QObject *watched, QKeyEvent *key)
    {
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        if (text.isEmpty())
            return false;
        QString converted = text;
        int code = key->key();
        if (m_options.comma && converted == QLatin1String(".")) {
            converted = QStringLiteral(",");
            code = Qt::Key_Comma;
        }
        if (m_options.upper)
            converted = converted.toUpper();
        if (converted == text)
            return false;
        QKeyEvent replacement(QEvent::KeyPress, code, key->modifiers(), converted, key->isAutoRepeat(),
                              static_cast<quint16>(key->count()));
        QCoreApplication::sendEvent(watched, &replacement);
        return true;
    }

    QLineEdit *m_field;
    FieldOptions m_options;
};

class KeyFilter final : public QObject {
public:
    KeyFilter(QWidget *widget, int key, std::function<void()> handler)
        : QObject(widget), m_key(key), m_handler(std::move(handler))
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!matches(key))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();   // deliver it as a key press, not as a shortcut
            return true;
        }
        // A failure of the action (a file locked too long, say) is shown
        // here rather than thrown through the toolkit.
        try {
            m_handler();
        } catch (const std::exception &e) {
            reportFailure(QString::fromUtf8(e.what()));
        }
        return true;
    }

private:
    bool matches(const QKeyEvent *key) const
    {
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (key->key() == m_key)
            return true;
        return m_key == Qt::Key_Return && key->key() == Qt::Key_Enter;
    }

    int m_key;
    std::function<void()> m_handler;
};

} // namespace

QString withoutControlCharacters(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            continue;
        clean.append(c);
    }
    return clean;
}

void setupField(QLineEdit *field, FieldOptions options)
{
    if (field)
        FieldFilter::of(field)->setOptions(options);
}

void prepareField(QLineEdit *field)
{
    if (field)
        FieldFilter::of(field);
}

void setupButton(QPushButton *button)
{
    if (button)
        button->setAutoDefault(true);
}

void onKey(QWidget *widget, int key, std::function<void()> handler)
{
    if (widget)
        widget->installEventFilter(new KeyFilter(widget, key, std::move(handler)));
}

void focusAndSelect(QWidget *widget)
{
    if (!widget)
        return;
    widget->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        spin->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(widget))
        text->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        plain->selectAll();
}

void enterMovesTo(QWidget *from, QWidget *to)
{
    QPointer<QWidget> target(to);
    onKey(from, Qt::Key_Return, [target] { focusAndSelect(target); });
}

void enterMovesTo(QWidget *from, const QString &toName)
{
    onKey(from, Qt::Key_Return, [from, toName] {
        if (QWidget *form = formOf(from))
            focusAndSelect(form->findChild<QWidget *>(toName));
    });
}

void upDownRing(const QList<QWidget *> &order, QWidget *keepsArrows)
{
    QList<QPointer<QWidget>> ring;
    for (QWidget *w : order)
        ring.append(w);
    const QPointer<QWidget> list = keepsArrows;
    auto go = [list](const QPointer<QWidget> &w) {
        if (w && w == list)
            w->setFocus(Qt::OtherFocusReason);
        else
            focusAndSelect(w);
    };
    const qsizetype n = ring.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (order[i] == keepsArrows)
            continue;
        onKey(order[i], Qt::Key_Down, [go, ring, i, n] { go(ring[(i + 1) % n]); });
        onKey(order[i], Qt::Key_Up, [go, ring, i, n] { go(ring[(i + n - 1) % n]); });
    }
}

QWidget *formOf(QWidget *widget)
{
    QWidget *w = widget;
    while (w && !w->isWindow()) {
        QWidget *parent = w->parentWidget();
        if (qobject_cast<QMdiSubWindow *>(parent))
            return w;
        w = parent;
    }
    return w;
}

} // namespace ui
