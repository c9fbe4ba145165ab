/*
 * Queues one window's key presses while nested scopes are open and delivers them later: begin and
 * end count the scopes around one application-wide filter, eventFilter stores the presses, and
 * replay sends each one to the widget focused at that moment.
 */
#include "sales/key_hold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <exception>

namespace sales {

KeyHold::KeyHold(QWidget *window) : QObject(window), m_window(window) {}

KeyHold::~KeyHold()
{
    if (m_depth > 0)
        qApp->removeEventFilter(this);
}

void KeyHold::begin()
{
    if (m_depth++ == 0)
        qApp->installEventFilter(this);
}

void KeyHold::end()
{
    if (--m_depth > 0)
        return;
    qApp->removeEventFilter(this);
    // A hold ended by an exception drops its queued keys instead of keeping them for replay.
    if (std::uncaught_exceptions() > 0)
        m_held.clear();
}

void KeyHold::replay()
{
    // Re-checking m_depth on each turn stops delivery as soon as a replayed key opens a new hold.
    while (m_depth == 0 && !m_held.empty()) {
        const Key k = m_held.front();
        m_held.erase(m_held.begin());
        QWidget *target = m_window->window()->focusWidget();
        if (!target)
            continue;
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text, k.autoRepeat, k.count);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text, k.autoRepeat, k.count);
        QCoreApplication::sendEvent(target, &release);
    }
}

bool KeyHold::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (m_depth == 0 || watched == this
        || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride))
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != m_window->window())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Shortcuts are blocked; releases are swallowed unstored, since replay makes its own release
    // for each press.
    if (type == QEvent::ShortcutOverride)
        event->accept();
    else if (type == QEvent::KeyPress)
        m_held.push_back({key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                          static_cast<quint16>(key->count())});
    return true;
}

} // namespace sales
