/*
 * Attaches a key filter to an article-code line edit that turns certain keys into the CodeBoxKeys
 * callbacks. The filter is parented to the box, so it lives exactly as long as the box, and
 * setupCodeBoxKeys keeps no pointer to it.
 */
#include "article_code_box.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace catalogue {

namespace {

class CodeBoxFilter final : public QObject {
public:
    CodeBoxFilter(QLineEdit *box, CodeBoxKeys keys) : QObject(box), m_box(box), m_keys(std::move(keys))
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Accepting ShortcutOverride makes Enter and Escape arrive as key presses instead of
        // triggering a shortcut; returning false lets the event go on.
        if (event->type() == QEvent::ShortcutOverride) {
            // Enter and Escape belong to the box, not to a shortcut elsewhere.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
                event->accept();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        return keyPressed(static_cast<QKeyEvent *>(event));
    }

private:
    bool keyPressed(QKeyEvent *key)
    {
        // Keys pressed with Ctrl, Alt or Meta pass through to the box untouched.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool escape = key->key() == Qt::Key_Escape;
        const bool character = !key->text().isEmpty() && key->text().at(0).isPrint();
        const bool backspace = key->key() == Qt::Key_Backspace;
        // When the box holds exactly 13 characters, each of these keys calls barcode first; Enter
        // and Escape then also run their own callbacks, while a character or Backspace is consumed
        // and never edits the box.
        if ((enter || escape || character || backspace) && m_box->text().size() == 13) {
            m_keys.barcode();
            if (!enter && !escape)
                return true;
        }
        if (enter) {
            m_keys.enter();
            return true;
        }
        if (escape) {
            m_keys.escape();
            return true;
        }
        // The character 2 is consumed and calls newArticle instead of being typed.
        if (key->text() == QLatin1String("2")) {
            m_keys.newArticle();
            return true;
        }
        return false;
    }

    QLineEdit *m_box;
    CodeBoxKeys m_keys;
};

} // namespace

void setupCodeBoxKeys(QLineEdit *box, CodeBoxKeys keys)
{
    new CodeBoxFilter(box, std::move(keys));
}

} // namespace catalogue
