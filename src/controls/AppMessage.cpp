/*
 * Wraps a message number and two parameters in a Qt event and queues it for one receiver.
 */
#include "controls/AppMessage.h"

#include <QCoreApplication>
#include <QObject>

AppMessageEvent::AppMessageEvent(int msg, qint64 wParam, qint64 lParam)
    : QEvent(eventType()), m_msg(msg), m_wParam(wParam), m_lParam(lParam)
{
}

QEvent::Type AppMessageEvent::eventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool PostAppMessage(QObject *receiver, int msg, qint64 wParam, qint64 lParam)
{
    if (!receiver)
        return false;
    // postEvent takes ownership of the event, so it must be heap-allocated and not deleted here.
    QCoreApplication::postEvent(receiver, new AppMessageEvent(msg, wParam, lParam));
    return true;
}
